// The arrow keys, Home and End in a window built from a description: they move the focus among
// the window's controls by their places (forms/grid_navigation.h), the same as the Win32 backend
// moves it, in place of Qt's push buttons' own arrow keys, which walk the whole window's Tab
// chain. With Ctrl, Alt, Shift or Meta held the keys are left to Qt as they were.
#pragma once

#include <QWidget>

#include "forms/runtime.h"

namespace vestora::qt {

// Follows the keys on each control of the built window that takes the focus. The window keeps
// what it needs of the description.
void InstallGridNavigation(QWidget* window, const forms::FormDescription& form);

}  // namespace vestora::qt
