// A cell's button and picture as links in the Win32 backend, through the real message loop and
// real input under Wine: the tooltip of a resting pointer, the menu from a right click, the Menu
// key and Shift+F10, its entries (a press, a copy read back from the clipboard), a cell without a
// link that opens none, and a right click during a press that leaves the press alone.
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/category_window.h"
#include "app/link_launcher.h"
#include "catalog/catalog.h"
#include "forms/link_texts.h"
#include "forms/win32/text.h"
#include "forms/win32/win32_runtime.h"
#include "tests/win32/harness.h"

namespace {

using namespace vestora::test;
using vestora::win32::Utf8;
using vestora::win32::Win32Runtime;

// --- Input as the user gives it, queued to the system.
void Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void Type(WORD key, bool shift = false) {
  if (shift) Key(VK_SHIFT, false);
  Key(key, false);
  Key(key, true);
  if (shift) Key(VK_SHIFT, true);
}

void MoveTo(POINT at) {
  SetCursorPos(at.x, at.y);
}

void Button(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

POINT CentreOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// --- The menu: a watch on the thread notes the menu when it shows and types the key chosen into
// it (0: Escape), as a user would, from inside the menu's own loop.
HWND VisibleWindowOfClass(const wchar_t* name) {
  for (HWND window = FindWindowExW(nullptr, nullptr, name, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, name, nullptr)) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

int menusShown = 0;
WORD menuKey = 0;
bool menuOpen = false;

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD) {
  const bool visible = VisibleWindowOfClass(L"#32768") != nullptr;
  if (visible && !menuOpen) {
    ++menusShown;
    Type(menuKey == 0 ? VK_ESCAPE : menuKey);
  }
  menuOpen = visible;
}

std::wstring ClipboardText(UINT format) {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(format)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardToNothing() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

struct Cell {
  const vestora::Category* category = nullptr;
  const vestora::ItemCell* cell = nullptr;
};

// The linked cell with the longest address, the first item page's, and the first without a link.
Cell Find(const char* which) {
  Cell found;
  std::size_t longest = 0;
  for (const vestora::Category& category : vestora::Catalog()) {
    for (const vestora::ItemCell& cell : vestora::Cells(category)) {
      const std::string what = which;
      if (what == "none" && !cell.HasLink()) return {&category, &cell};
      if (!cell.HasLink()) continue;
      if (what == "item page" && cell.link.kind == vestora::LinkKind::ItemPageLink) {
        return {&category, &cell};
      }
      const std::size_t size = vestora::app::LinkAddress(cell.link).size();
      if (what == "longest" && size > longest) {
        longest = size;
        found = {&category, &cell};
      }
    }
  }
  return found;
}

struct MenuCase {
  const char* name;
  const char* cell;
  bool onPicture;
  const char* asked;  // "right click", "Menu", "Shift+F10", "right click during a press"
  WORD key;           // typed into the menu; 0: Escape
  bool menuShows;
  bool copies;
  int presses;
};

constexpr MenuCase kMenuCases[] = {
    {"longest address, button, Shift+F10, copy", "longest", false, "Shift+F10", 'L', true, true, 0},
    {"longest address, picture, right click, open", "longest", true, "right click", 'O', true,
     false, 1},
    {"item page, button, Menu key, open", "item page", false, "Menu", 'O', true, false, 1},
    {"item page, picture, right click, closed unchosen", "item page", true, "right click", 0, true,
     false, 0},
    {"no link, button, Shift+F10: no menu", "none", false, "Shift+F10", 0, false, false, 0},
    {"no link, button, right click: no menu", "none", false, "right click", 0, false, false, 0},
    {"right click during a press: the press", "longest", false, "right click during a press", 0,
     false, false, 1},
};

void MenuDoesWhatItsEntrySays() {
  for (const MenuCase& test : kMenuCases) {
    const Cell cell = Find(test.cell);
    CHECK_MSG(cell.cell != nullptr, test.name);
    if (cell.cell == nullptr) continue;
    const vestora::forms::FormDescription form =
        vestora::app::DescribeCategoryWindow(*cell.category);
    const std::string button(vestora::CommandName(cell.cell->button));
    const std::string picture(vestora::PictureName(cell.cell->pictureBox));
    Win32Runtime runtime;
    RecordingEvents events;
    runtime.ShowForm(form, events);
    Pump();
    HWND control = runtime.Control(form.name, test.onPicture ? picture : button);
    HWND window = runtime.Window(form.name);
    SetForegroundWindow(window);
    SetFocus(control);
    Pump();
    SetClipboardToNothing();
    menusShown = 0;
    menuOpen = false;
    menuKey = test.key;
    const UINT_PTR watch = SetTimer(nullptr, 0, 50, AnswerMenu);
    const std::string asked = test.asked;
    if (asked == "Shift+F10") {
      Type(VK_F10, true);
    } else if (asked == "Menu") {
      Type(VK_APPS);
    } else if (asked == "right click") {
      MoveTo(CentreOf(control));
      Button(MOUSEEVENTF_RIGHTDOWN);
      Button(MOUSEEVENTF_RIGHTUP);
    } else {
      MoveTo(CentreOf(control));
      Button(MOUSEEVENTF_LEFTDOWN);
      PumpUntil([] { return false; }, 200);
      Button(MOUSEEVENTF_RIGHTDOWN);
      Button(MOUSEEVENTF_RIGHTUP);
      PumpUntil([] { return false; }, 300);
      Button(MOUSEEVENTF_LEFTUP);
    }
    if (test.menuShows) {
      CHECK_MSG(PumpUntil([] { return menusShown > 0; }, 5000), test.name);
    }
    PumpUntil([&] { return events.pressed.size() >= static_cast<std::size_t>(test.presses); },
              test.presses > 0 ? 5000 : 0);
    PumpUntil([] { return false; }, 500);  // a stray menu or press would show by now
    KillTimer(nullptr, watch);
    CHECK_MSG(menusShown == (test.menuShows ? 1 : 0),
              std::string(test.name) + ": menus shown " + std::to_string(menusShown));
    CHECK_MSG(events.pressed == std::vector<std::string>(static_cast<std::size_t>(test.presses),
                                                         std::string(form.name) + "." + button),
              std::string(test.name) + ": presses " + std::to_string(events.pressed.size()));
    const std::string address =
        cell.cell->HasLink() ? vestora::app::LinkAddress(cell.cell->link) : std::string();
    const UINT urlFormat = RegisterClipboardFormatW(L"UniformResourceLocatorW");
    if (test.copies) {
      CHECK_EQ(Utf8(ClipboardText(CF_UNICODETEXT)), address);
      CHECK_EQ(Utf8(ClipboardText(urlFormat)), address);
    } else {
      CHECK_EQ(Utf8(ClipboardText(CF_UNICODETEXT)), std::string());
    }
  }
}

// The pointer resting on a linked picture brings a tooltip; on a cell without a link, none.
void RestingPointerShowsTheAddress() {
  for (const char* which : {"longest", "none"}) {
    const Cell cell = Find(which);
    const vestora::forms::FormDescription form =
        vestora::app::DescribeCategoryWindow(*cell.category);
    Win32Runtime runtime;
    RecordingEvents events;
    runtime.ShowForm(form, events);
    Pump();
    SetForegroundWindow(runtime.Window(form.name));
    HWND picture =
        runtime.Control(form.name, std::string(vestora::PictureName(cell.cell->pictureBox)));
    MoveTo({0, 0});
    Pump();
    const POINT centre = CentreOf(picture);
    MoveTo({centre.x - 1, centre.y});
    Pump();
    MoveTo(centre);
    const bool linked = cell.cell->HasLink();
    const bool shown = PumpUntil(
        [] { return VisibleWindowOfClass(L"tooltips_class32") != nullptr; }, linked ? 5000 : 1500);
    CHECK_MSG(shown == linked, std::string(which) + ": tooltip shown " + (shown ? "yes" : "no"));
    MoveTo({0, 0});
    Pump();
  }
}

// Tab reaching a linked button brings its tooltip, after the usual delay; the program giving the
// button the focus does not.
void KeyboardFocusShowsTheAddress() {
  const Cell cell = Find("longest");
  const vestora::forms::FormDescription form = vestora::app::DescribeCategoryWindow(*cell.category);
  Win32Runtime runtime;
  RecordingEvents events;
  runtime.ShowForm(form, events);
  Pump();
  SetForegroundWindow(runtime.Window(form.name));
  MoveTo({0, 0});
  HWND button = runtime.Control(form.name, std::string(vestora::CommandName(cell.cell->button)));
  SetFocus(button);
  const auto tipShown = [] { return VisibleWindowOfClass(L"tooltips_class32") != nullptr; };
  CHECK_MSG(!PumpUntil(tipShown, 1500), "a tooltip with no key pressed");
  Type(VK_TAB, true);
  Type(VK_TAB);
  CHECK_MSG(PumpUntil([&] { return GetFocus() == button && tipShown(); }, 5000),
            "a tooltip once Tab reached the button");
  Type(VK_TAB);
  CHECK_MSG(PumpUntil([&] { return GetFocus() != button && !tipShown(); }, 5000),
            "the tooltip gone with the focus");
}

// A drop target of the test's own, in a window beside the program's: it takes any drop and
// notes the link's text and URL.
class DropTarget final : public IDropTarget {
 public:
  int drops = 0;
  std::wstring text, url;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    ++drops;
    text = Read(data, CF_UNICODETEXT);
    url = Read(data, RegisterClipboardFormatW(L"UniformResourceLocatorW"));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

 private:
  static std::wstring Read(IDataObject* data, UINT format) {
    FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    std::wstring read;
    if (FAILED(data->GetData(&wanted, &medium))) return read;
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))) {
      read = chars;
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return read;
  }
};

void CALLBACK EndStuckDrag(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Type(VK_ESCAPE);
  Button(MOUSEEVENTF_LEFTUP);
}

// Moves the pointer as a mouse does, in the queue after what came before.
void MoveInput(POINT to) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(to.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(to.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// Dragged past the drag rectangle onto a drop target, from the picture and from the button, the
// link arrives as text and as a URL, and nothing is pressed.
void DraggedLinkArrivesAndPressesNothing() {
  for (const bool fromButton : {false, true}) {
    const Cell cell = Find("longest");
    const vestora::forms::FormDescription form =
        vestora::app::DescribeCategoryWindow(*cell.category);
    const std::string address = vestora::app::LinkAddress(cell.cell->link);
    Win32Runtime runtime;
    RecordingEvents events;
    runtime.ShowForm(form, events);
    HWND window = runtime.Window(form.name);
    RECT placed;
    GetWindowRect(window, &placed);
    static const ATOM targetClass = [] {
      WNDCLASSW plain{};
      plain.lpfnWndProc = DefWindowProcW;
      plain.hInstance = GetModuleHandleW(nullptr);
      plain.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      plain.lpszClassName = L"VestoraTestDropTarget";
      return RegisterClassW(&plain);
    }();
    CHECK(targetClass != 0);
    HWND target = CreateWindowExW(WS_EX_TOPMOST, L"VestoraTestDropTarget", L"drop target",
                                  WS_POPUP | WS_VISIBLE, placed.right + 10, placed.top, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    DropTarget dropTarget;
    CHECK(RegisterDragDrop(target, &dropTarget) == S_OK);
    Pump();
    SetForegroundWindow(window);
    HWND control = runtime.Control(
        form.name, std::string(fromButton ? vestora::CommandName(cell.cell->button)
                                          : vestora::PictureName(cell.cell->pictureBox)));
    const POINT from = CentreOf(control);
    const POINT to = CentreOf(target);
    MoveTo(from);
    Pump();
    Button(MOUSEEVENTF_LEFTDOWN);
    PumpUntil([] { return false; }, 200);
    MoveInput({from.x + 3 * GetSystemMetrics(SM_CXDRAG), from.y});
    MoveInput({(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveInput(to);
    // Queued with the moves: the drag's own loop takes them once the first move starts it.
    Button(MOUSEEVENTF_LEFTUP);
    // A drag that did not end by itself is ended, as Escape ends one, for the checks to say so.
    const UINT_PTR bound = SetTimer(nullptr, 0, 8000, EndStuckDrag);
    const std::string where = fromButton ? "from the button" : "from the picture";
    CHECK_MSG(PumpUntil([&] { return dropTarget.drops > 0; }, 5000), where + ": dropped");
    PumpUntil([] { return false; }, 300);
    CHECK_MSG(dropTarget.drops == 1, where);
    CHECK_EQ(Utf8(dropTarget.text), address);
    CHECK_EQ(Utf8(dropTarget.url), address);
    CHECK_MSG(events.pressed.empty(), where + ": pressed");
    KillTimer(nullptr, bound);
    RevokeDragDrop(target);
    DestroyWindow(target);
  }
}

constexpr Test kTests[] = {
    {"a linked cell's menu does what its entry says", MenuDoesWhatItsEntrySays},
    {"a resting pointer shows the address", RestingPointerShowsTheAddress},
    {"the keyboard focus shows the address", KeyboardFocusShowsTheAddress},
    {"a dragged link arrives and presses nothing", DraggedLinkArrivesAndPressesNothing},
};

}  // namespace

int main() {
  OleInitialize(nullptr);  // the test's own drop target; the backend starts OLE at its first drag
  if (!vestora::win32::PrepareApplication())
    std::printf("the embedded fonts could not be registered\n");
  return vestora::test::RunTests(kTests);
}
