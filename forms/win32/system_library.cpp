/*
 * Loads a named DLL from the system folder's full path.
 */
#include "forms/win32/system_library.h"

#include <string>

namespace vestora::win32 {

HMODULE LoadSystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // A result of MAX_PATH or more means the path did not fit.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L'\\' + name;
  return LoadLibraryW(path.c_str());
}

}  // namespace vestora::win32
