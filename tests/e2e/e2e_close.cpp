// Asks an X window to close the way a window manager does: a WM_DELETE_WINDOW message under
// WM_PROTOCOLS (ICCCM 4.2.8.1). The tests run without a window manager, and destroying the window
// instead would look to the program like a lost connection, not like the user closing it.
//   vestora-e2e-close WINDOW-ID     (decimal or 0x-prefixed hexadecimal)
#include "x_helper.h"

int main(int argc, char** argv) {
  using namespace vestora::e2e;
  helperName = "vestora-e2e-close";
  const auto [display, window] = OpenTarget(argc, argv);
  if (display == nullptr) return 1;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return caughtError ? Fail("no such window") : 0;
}
