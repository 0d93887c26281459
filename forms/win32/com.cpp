#include "forms/win32/com.h"

#include "forms/win32/system_library.h"

namespace vestora::win32 {
namespace {

struct Started {
  bool usable = false;
  bool ours = false;  // started by us, so ended by us
  DWORD thread = 0;
  decltype(&CoUninitialize) uninitialize = nullptr;
  Com com;
};

Started& TheStarted() {
  static Started started;
  return started;
}

// Loads COM's DLLs and starts COM on the calling thread.
void Start(Started& started) {
  HMODULE ole32 = LoadSystemLibrary(L"ole32.dll");
  HMODULE oleaut32 = LoadSystemLibrary(L"oleaut32.dll");
  const auto initialize = Lookup<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
  const Com com{Lookup<decltype(&CoCreateInstance)>(ole32, "CoCreateInstance"),
                Lookup<decltype(&CoGetClassObject)>(ole32, "CoGetClassObject"),
                Lookup<decltype(&SysAllocStringLen)>(oleaut32, "SysAllocStringLen")};
  started.uninitialize = Lookup<decltype(&CoUninitialize)>(ole32, "CoUninitialize");
  if (initialize == nullptr || started.uninitialize == nullptr || com.createInstance == nullptr ||
      com.getClassObject == nullptr || com.allocString == nullptr) {
    return;
  }
  const HRESULT result = initialize(nullptr, COINIT_APARTMENTTHREADED);
  // Started already on this thread in another apartment: usable as it is, and not ours to end.
  started.ours = SUCCEEDED(result);
  started.usable = started.ours || result == RPC_E_CHANGED_MODE;
  started.thread = GetCurrentThreadId();
  started.com = com;
}

}  // namespace

const Com* StartedCom() {
  Started& started = TheStarted();
  // Tried again while it cannot start: a DLL that failed to load once may load later.
  if (!started.usable) Start(started);
  if (!started.usable || started.thread != GetCurrentThreadId()) return nullptr;
  return &started.com;
}

const Com* LoadedCom() {
  const Started& started = TheStarted();
  return started.usable ? &started.com : nullptr;
}

void EndCom() {
  Started& started = TheStarted();
  if (!started.ours || started.thread != GetCurrentThreadId()) return;
  started.uninitialize();
  started = Started{};
}

}  // namespace vestora::win32
