// A linked control's link dragged out as an OLE drag, as a browser's: once the pointer moves past
// the system's drag rectangle with the left button held, the address is offered as Unicode text
// and as the shell's URL format. The drag never presses a button. ole32 is loaded at the first
// drag, not at start.
#pragma once

#include <string>

#include "forms/win32/windows_api.h"

namespace vestora::win32 {

// Lets the control's link be dragged out; the control keeps everything else of its own.
void LetLinkBeDragged(HWND control, const std::string& address);

// The text and its terminating null in a moveable global block, as the clipboard and a drop target
// take text; null when there is no memory for it.
HGLOBAL GlobalText(const std::wstring& text);

}  // namespace vestora::win32
