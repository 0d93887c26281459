// A cell's button or picture that is a link, as Windows programs show links: a tooltip with the
// address when the pointer rests on it, and a context menu (right click, the Menu key, Shift+F10)
// that opens the link or copies its address as Unicode text and as the shell's URL format. Only
// windows with links get a tooltip control; the menu and the clipboard take nothing at start.
#pragma once

#include <string>
#include <vector>

#include "forms/runtime.h"
#include "forms/win32/windows_api.h"

namespace vestora::win32 {

// Gives each linked control (ControlDescription::link) of a built window a tooltip with its
// address, elided in the middle where long. `controls` holds the window of each description.
void AddLinkTips(HWND window, const std::vector<HWND>& controls,
                 const std::vector<forms::ControlDescription>& descriptions);

// What the context menu asked for on a control did.
enum class LinkChoice { None, Open, Copy };

// The answer to WM_CONTEXTMENU for a linked control: the menu at the pointer, or below the
// control when it comes from the keyboard (lParam -1). A right click while the left button holds
// a press opens none. Copy is done here; Open is the caller's to do, as a press.
LinkChoice ShowLinkMenu(HWND window, HWND control, LPARAM place,
                        const forms::ControlDescription& description);

// Puts the address on the clipboard as CF_UNICODETEXT and "UniformResourceLocatorW". False when
// the clipboard could not be had.
bool CopyLinkAddress(HWND owner, const std::string& address);

}  // namespace vestora::win32
