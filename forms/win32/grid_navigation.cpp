#include "forms/win32/grid_navigation.h"

#include <optional>

#include "forms/grid_navigation.h"
#include "forms/win32/form_builder.h"
#include "forms/win32/widgets.h"

namespace vestora::win32 {
namespace {

bool Held(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

std::optional<forms::GridKey> GridKeyOf(const MSG& message) {
  // Alt makes a WM_SYSKEYDOWN; the others are asked for.
  if (message.message != WM_KEYDOWN) return std::nullopt;
  if (Held(VK_CONTROL) || Held(VK_SHIFT) || Held(VK_MENU) || Held(VK_LWIN) || Held(VK_RWIN)) {
    return std::nullopt;
  }
  switch (message.wParam) {
    case VK_LEFT:
      return forms::GridKey::Left;
    case VK_RIGHT:
      return forms::GridKey::Right;
    case VK_UP:
      return forms::GridKey::Up;
    case VK_DOWN:
      return forms::GridKey::Down;
    case VK_HOME:
      return forms::GridKey::Home;
    case VK_END:
      return forms::GridKey::End;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool MoveFocusInGrid(const MSG& message) {
  const std::optional<forms::GridKey> key = GridKeyOf(message);
  if (!key || message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  const forms::FormDescription* form = BuiltDescription(root);
  const forms::ControlDescription* from = form ? DescribedControl(root, message.hwnd) : nullptr;
  if (from == nullptr) return false;
  if (const forms::ControlDescription* to = forms::GridTarget(*form, from->name, *key)) {
    if (HWND control = FindControl(root, to->name)) {
      // As the dialog manager does on a key that moves the focus: the focus cue shows from now on
      // in the window, and a picture box shows its own.
      SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      SetKeyboardMovingFocus(true);
      SetFocus(control);
      SetKeyboardMovingFocus(false);
    }
  }
  return true;
}

}  // namespace vestora::win32
