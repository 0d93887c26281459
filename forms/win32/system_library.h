// DLLs of the system folder that the program loads only when it first needs them.
#pragma once

#include "forms/win32/windows_api.h"

namespace vestora::win32 {

// The system folder's DLL of that name, loaded by its full path, never one beside the program,
// and kept for the program's life; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a loaded DLL as the type it is called through; null when the DLL lacks it.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace vestora::win32
