// The arrow keys, Home and End in the Win32 backend's windows, pressed as keys of the keyboard
// (SendInput) and dispatched by the program's own message loop (Win32Runtime::Run), under Wine
// with a window manager: the shared table of cases. The focus moves as the table says, the window
// is asked to show the focus cue from then on, and no key presses a button. With Ctrl, Shift, Alt
// or the Windows key the keys are left to the dialog manager; the keypad's arrows are the grid's.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/category_window.h"
#include "app/main_window.h"
#include "catalog/catalog.h"
#include "forms/win32/win32_runtime.h"
#include "tests/arrow_keys_table.h"
#include "tests/win32/harness.h"

namespace {

using namespace vestora::test;  // the harness: checks, events
using vestora::win32::Win32Runtime;

struct Case {
  vestora::testing::ArrowKeyCase row;
  std::vector<WORD> modifiers;  // held while the key is pressed
  bool keypad = false;          // the keypad's key (Num Lock off), not the one beside it
  bool gridTarget = true;       // false: the focus must not be where the row says
  std::string name;
};

WORD VirtualKey(const std::string& key) {
  if (key == "Left") return VK_LEFT;
  if (key == "Right") return VK_RIGHT;
  if (key == "Up") return VK_UP;
  if (key == "Down") return VK_DOWN;
  if (key == "Home") return VK_HOME;
  if (key == "End") return VK_END;
  return 0;
}

INPUT KeyInput(WORD key, bool up, bool extended) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

void Press(const Case& c) {
  std::vector<INPUT> inputs;
  for (WORD modifier : c.modifiers) inputs.push_back(KeyInput(modifier, false, false));
  const WORD key = VirtualKey(c.row.key);
  inputs.push_back(KeyInput(key, false, !c.keypad));
  inputs.push_back(KeyInput(key, true, !c.keypad));
  for (auto m = c.modifiers.rbegin(); m != c.modifiers.rend(); ++m) {
    inputs.push_back(KeyInput(*m, true, false));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The windows asked to show the focus cue from now on (WM_CHANGEUISTATE clearing
// UISF_HIDEFOCUS), as the dialog manager asks on a key that moves the focus. Wine draws the cue
// whatever a window's state: the request is what shows it on Windows.
std::vector<HWND> cueShownIn;

LRESULT CALLBACK NoteCueRequest(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_CHANGEUISTATE &&
      sent->wParam == MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)) {
    cueShownIn.push_back(sent->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The run, one step for each tick of a thread timer that the program's loop dispatches: the
// window brought to the front and the start given the focus, the key pressed, and on the next
// tick (input comes before timers in a thread's queue) what it did.
struct Run {
  Win32Runtime* runtime = nullptr;
  RecordingEvents* events = nullptr;
  std::vector<Case> cases;
  std::size_t next = 0;
  bool pressed = false;
  std::size_t pressesBefore = 0;
  int waits = 0;
};
Run run;

constexpr int kMostWaits = 200;  // ticks a window may take to come to the front: 6 s

HWND WindowOf(const std::string& form) {
  if (run.runtime->Window(form) == nullptr) {
    run.runtime->ShowForm(form == vestora::app::kMainWindow ? vestora::app::MainWindowDescription()
                                                            : vestora::app::DescribeCategoryWindow(
                                                                  *vestora::CategoryByWindow(form)),
                          *run.events);
  }
  return run.runtime->Window(form);
}

void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
  if (run.next == run.cases.size()) {
    run.runtime->EndProgram();
    return;
  }
  const Case& c = run.cases[run.next];
  HWND window = WindowOf(c.row.window);
  HWND start = run.runtime->Control(c.row.window, c.row.start);
  HWND expected = run.runtime->Control(c.row.window, c.row.focus);
  if (!CHECK_MSG(window && start && expected && VirtualKey(c.row.key) != 0, c.name)) {
    ++run.next;
    return;
  }
  if (!run.pressed) {
    if (GetForegroundWindow() != window || GetFocus() != start) {
      if (!CHECK_MSG(++run.waits < kMostWaits, c.name + ": the window is not in front")) {
        run.runtime->EndProgram();
        return;
      }
      SetForegroundWindow(window);
      if (GetActiveWindow() == window) SetFocus(start);
      return;
    }
    run.waits = 0;
    cueShownIn.clear();
    run.pressesBefore = run.events->pressed.size();
    Press(c);
    run.pressed = true;
    return;
  }
  HWND focus = GetFocus();
  if (c.gridTarget) {
    CHECK_MSG(focus == expected, c.name + ": the focus is not on " + c.row.focus);
    if (!c.row.Stays()) {
      CHECK_MSG(std::ranges::find(cueShownIn, window) != cueShownIn.end(),
                c.name + ": the focus cue is not asked for");
    }
  } else {
    CHECK_MSG(focus != expected, c.name + ": the focus moved to " + c.row.focus);
  }
  CHECK_MSG(run.events->pressed.size() == run.pressesBefore, c.name + ": a button was pressed");
  run.pressed = false;
  ++run.next;
}

void TableOfCases() {
  Win32Runtime runtime;
  RecordingEvents events;
  run = {&runtime, &events};
  for (const vestora::testing::ArrowKeyCase& row : vestora::testing::ArrowKeyCases()) {
    run.cases.push_back({row, {}, false, true, row.Name()});
  }
  // Down from Command1: Command3 below it, where a modifier must not take the focus.
  const vestora::testing::ArrowKeyCase down{"Form1", "Command1", "Down", "Command3"};
  for (const auto& [modifier, name] : {std::pair{VK_CONTROL, "Ctrl"}, std::pair{VK_SHIFT, "Shift"},
                                       std::pair{VK_MENU, "Alt"}, std::pair{VK_LWIN, "Windows"}}) {
    run.cases.push_back({down,
                         {static_cast<WORD>(modifier)},
                         false,
                         false,
                         std::string(name) + "+Down from Form1 Command1"});
  }
  run.cases.push_back({down, {}, true, true, "keypad Down from Form1 Command1"});

  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteCueRequest, nullptr, GetCurrentThreadId());
  CHECK(hook != nullptr);
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, Step);
  CHECK_EQ(runtime.Run(), 0);
  KillTimer(nullptr, timer);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  CHECK_EQ(run.next, run.cases.size());
  std::printf("  %zu cases\n", run.next);
}

constexpr vestora::test::Test kTests[] = {
    {"arrow keys, Home and End move the focus as the table says", TableOfCases},
};

}  // namespace

int main() {
  if (!vestora::win32::PrepareApplication()) {
    std::printf("the embedded fonts could not be registered\n");
  }
  return vestora::test::RunTests(kTests);
}
