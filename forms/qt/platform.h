// Which of the toolkit's platforms the program runs on, and the steps before the toolkit starts,
// run in order.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/qt/socket_question.h"

namespace vestora::qt {

// A value from the environment or the command line as it can be shown on one line: control
// characters and DEL as \xNN, everything else as it is.
std::string ShownOnOneLine(std::string_view value);

// Appends the byte as two lowercase hexadecimal digits.
void AppendHex(std::string& text, char c);

// The platform for the toolkit, and when there is none to run on, why.
struct PlatformChoice {
  // Without QT_QPA_PLATFORM: "xcb" (X11) where an X server answers, since there the manual
  // placements hold and the desktop draws the title bars; "wayland" where only a Wayland
  // compositor answers. With it, the user's list is read as the toolkit reads it (";" between
  // platforms, options after ":"), in order: empty where the first platform is the one to run
  // on, as the toolkit takes it itself; else the first entry further down whose server answers,
  // options and all.
  std::string platform;
  // Where no display answers (the ones the user named, or neither X nor Wayland): one line for
  // the user, naming DISPLAY and WAYLAND_DISPLAY, without "vestora: " or a newline. Empty
  // otherwise.
  std::string failure;
  // What the X server on DISPLAY did, where it was asked and had answered by the time the
  // choice was made.
  std::optional<Answer> xAnswer;
};

// The entries of a QT_QPA_PLATFORM list, in order, each with its options.
std::vector<std::string> PlatformList(std::string_view named);

// Asks the display servers that the environment names, X and Wayland at the same time, each
// within `bound`; the first platform in the order whose server answers wins, and where none
// answers, the first whose server is there but hung up.
PlatformChoice ChoosePlatform(std::chrono::milliseconds bound = kAnswerBound);

// The steps before the toolkit starts, in order, each handed what the earlier learned: the
// platform (ChoosePlatform), then, where there is one, the session bus (SettleSessionBus, told
// what the X server did) and the accessibility bus. Every one within `bound`; no thread is
// started and none is left running.
PlatformChoice PrepareForToolkit(std::chrono::milliseconds bound = kAnswerBound);

// The command line handed to the toolkit: the program's name, and "-platform" with the chosen
// platform unless the user named one. Nothing of the program's own command line reaches it. The
// toolkit keeps the arguments for its lifetime: this must outlive it.
class ToolkitCommandLine {
 public:
  ToolkitCommandLine(char* program, std::string platform);
  ToolkitCommandLine(const ToolkitCommandLine&) = delete;
  ToolkitCommandLine& operator=(const ToolkitCommandLine&) = delete;

  int& argc() { return argc_; }
  char** argv() { return argv_; }

 private:
  std::string option_ = "-platform";
  std::string platform_;
  int argc_ = 1;
  char* argv_[4] = {};
};

}  // namespace vestora::qt
