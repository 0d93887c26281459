// What the tests' small X helpers share (e2e_close.cpp, e2e_pixels.cpp): their one argument, a
// window id, the display, whose errors are noted rather than ending the helper, and the one line
// a failure prints.
#pragma once

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vestora::e2e {

// The helper's name, for its messages.
inline const char* helperName = "vestora-e2e";
// Whether the server answered a request with an error since the display was opened.
inline bool caughtError = false;

// Prints "<helper>: <message>" on standard error; returns the exit status for a failure.
inline int Fail(const char* message) {
  std::fprintf(stderr, "%s: %s\n", helperName, message);
  return 1;
}

inline int NoteError(Display*, XErrorEvent*) {
  caughtError = true;
  return 0;
}

struct Target {
  Display* display = nullptr;
  Window window = 0;
};

// The window that the one argument names (decimal or 0x-prefixed hexadecimal) on the display of
// DISPLAY. Its display is null when either is wrong, and the reason printed.
inline Target OpenTarget(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", helperName);
    return {};
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || window == 0) {
    Fail("the window id is not a number");
    return {};
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    Fail("cannot open the display");
    return {};
  }
  XSetErrorHandler(NoteError);
  return {display, window};
}

}  // namespace vestora::e2e
