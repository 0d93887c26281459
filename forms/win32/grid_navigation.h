// The arrow keys, Home and End in the program's windows: they move the focus among a window's
// controls by their places (forms/grid_navigation.h), the same as the Qt backend moves it. The
// dialog manager would move it only within a run of sibling controls in creation order, wrapping.
// With Ctrl, Alt, Shift or a Windows key held the keys are left to the dialog manager as they were.
#pragma once

#include "forms/win32/windows_api.h"

namespace vestora::win32 {

// One message of the loop, before the dialog manager sees it. True when it was such a key in a
// control of one of the program's windows, taken whether or not the focus moved (at an edge it
// stays).
bool MoveFocusInGrid(const MSG& message);

}  // namespace vestora::win32
