#include "forms/win32/link_actions.h"

#include <commctrl.h>

#include "forms/link_texts.h"
#include "forms/win32/link_drag.h"
#include "forms/win32/text.h"
#include "forms/win32/widgets.h"

namespace vestora::win32 {
namespace {

constexpr UINT kOpenCommand = 1;
constexpr UINT kCopyCommand = 2;

// A tooltip's widest line, in pixels at 96 dpi: an address has no spaces to wrap at, so this
// only keeps a very long one from running off a small screen.
constexpr int kTipWidth = 800;

// A linked button's tooltip when the keyboard brings the focus to it: a tracked tool of the
// window's tooltip control, shown below the button after the tooltip's usual delay, gone with the
// focus. Held as the button's subclass data.
struct FocusTip {
  HWND tips;
  HWND window;
  UINT_PTR tool;
};
constexpr UINT_PTR kFocusTipTimer = 0x7654;

void ActivateFocusTip(const FocusTip& tip, bool shown) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = tip.window;
  tool.uId = tip.tool;
  SendMessageW(tip.tips, TTM_TRACKACTIVATE, shown, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK FocusTipProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data) {
  auto* tip = reinterpret_cast<FocusTip*>(data);
  switch (message) {
    case WM_SETFOCUS:
      if (KeyboardMovingFocus()) {
        const auto delay =
            static_cast<UINT>(SendMessageW(tip->tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
        SetTimer(button, kFocusTipTimer, delay, nullptr);
      }
      break;
    case WM_TIMER:
      if (wParam != kFocusTipTimer) break;
      KillTimer(button, kFocusTipTimer);
      if (GetFocus() == button) {
        RECT rect;
        GetWindowRect(button, &rect);
        SendMessageW(tip->tips, TTM_TRACKPOSITION, 0, MAKELPARAM(rect.left, rect.bottom));
        ActivateFocusTip(*tip, true);
      }
      return 0;
    case WM_KILLFOCUS:
      KillTimer(button, kFocusTipTimer);
      ActivateFocusTip(*tip, false);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(button, FocusTipProcedure, id);
      delete tip;
      break;
    default:
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void AddLinkTips(HWND window, const std::vector<HWND>& controls,
                 const std::vector<forms::ControlDescription>& descriptions) {
  HWND tips = nullptr;
  for (std::size_t i = 0; i < controls.size() && i < descriptions.size(); ++i) {
    const forms::ControlDescription& control = descriptions[i];
    if (control.link.empty() || control.linkButton.empty() || controls[i] == nullptr) continue;
    LetLinkBeDragged(controls[i], control.link);
    if (tips == nullptr) {
      tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
      if (tips == nullptr) return;  // the window works without: nothing at rest depends on it
      SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    }
    // The tooltip keeps its own copy of the text.
    std::wstring text = Wide(forms::ElideMiddle(control.link));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(controls[i]);
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (control.kind != forms::ControlKind::PushButton) continue;
    TTTOOLINFOW tracked{};
    tracked.cbSize = sizeof tracked;
    tracked.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tracked.hwnd = window;
    tracked.uId = i + 1;  // no window handle is that small
    tracked.lpszText = text.data();
    if (SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tracked))) {
      auto* tip = new FocusTip{tips, window, tracked.uId};
      if (!SetWindowSubclass(controls[i], FocusTipProcedure, 0, reinterpret_cast<DWORD_PTR>(tip))) {
        delete tip;
      }
    }
  }
}

bool CopyLinkAddress(HWND owner, const std::string& address) {
  const std::wstring text = Wide(address);
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const UINT urlFormat = RegisterClipboardFormatW(L"UniformResourceLocatorW");
  bool copied = false;
  for (UINT format : {static_cast<UINT>(CF_UNICODETEXT), urlFormat}) {
    if (format == 0) continue;
    HGLOBAL block = GlobalText(text);
    if (block == nullptr) continue;
    // The clipboard owns the block once it took it.
    if (SetClipboardData(format, block) == nullptr) {
      GlobalFree(block);
    } else {
      copied = true;
    }
  }
  CloseClipboard();
  return copied;
}

LinkChoice ShowLinkMenu(HWND window, HWND control, LPARAM place,
                        const forms::ControlDescription& description) {
  const bool fromKeyboard = place == -1;
  // A right click while the left button holds a press leaves the press alone.
  if (!fromKeyboard && GetKeyState(VK_LBUTTON) < 0) return LinkChoice::None;
  POINT at{static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place))};
  if (fromKeyboard) {
    RECT rect;
    GetWindowRect(control, &rect);
    at = {rect.left, rect.bottom};
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return LinkChoice::None;
  AppendMenuW(menu, MF_STRING, kOpenCommand, Wide(forms::kOpenLinkEntry).c_str());
  AppendMenuW(menu, MF_STRING, kCopyCommand, Wide(forms::kCopyLinkEntry).c_str());
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, at.x,
      at.y, 0, window, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kOpenCommand:
      return LinkChoice::Open;
    case kCopyCommand:
      CopyLinkAddress(window, description.link);
      return LinkChoice::Copy;
    default:
      return LinkChoice::None;
  }
}

}  // namespace vestora::win32
