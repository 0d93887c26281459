// COM, started on the program's thread when something first needs it: a picture decoded by the
// system's imaging component, or an object a screen reader asks for. Its DLLs (ole32, oleaut32)
// are loaded from the system folder then, so that a start that needs neither loads neither.
#pragma once

#include <objbase.h>
#include <oleauto.h>

namespace vestora::win32 {

// The functions of COM that the program calls.
struct Com {
  decltype(&CoCreateInstance) createInstance = nullptr;
  decltype(&CoGetClassObject) getClassObject = nullptr;
  decltype(&SysAllocStringLen) allocString = nullptr;
};

// COM for the calling thread, started in a single-threaded apartment the first time it is asked
// for; null when it cannot be (its DLLs are missing, or COM refuses to start: tried again at the
// next call), or when another thread started it.
const Com* StartedCom();

// COM's functions once StartedCom has loaded them, on any thread; null before, or when it could
// not. For what needs only its library, such as the strings handed to a caller.
const Com* LoadedCom();

// Ends COM on the calling thread if StartedCom started it there: once, at the program's end.
void EndCom();

}  // namespace vestora::win32
