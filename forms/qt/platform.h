// Which of the toolkit's platforms the program runs on.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestora::qt {

// How long a display server has to answer a new connection before it counts as absent. An X
// server that a Wayland desktop starts on demand (Xwayland) answers the first connection only
// once it has started: about 0.6 s for a whole Xvfb on a busy two-core machine; the bound leaves
// five times that. Longer than a user waits for a window without wondering.
inline constexpr std::chrono::milliseconds kAnswerBound{3000};

// A value from the environment or the command line as it can be shown on one line: control
// characters and DEL as \xNN, everything else as it is.
std::string ShownOnOneLine(std::string_view value);

// What a display server did with a connection.
enum class Answer {
  Unnamed,   // the environment names none (DISPLAY or WAYLAND_DISPLAY unset or empty)
  Answered,  // it answered the first request
  HungUp,    // it took the connection and closed it without a reply: it is there, and the
             // toolkit's own connection will say why it is not let in
  Refused,   // nothing listens there, or the name names no server
  Silent,    // it took the connection but said nothing within the bound
};

// Whether the answer is from a server that is there (Answered or HungUp).
bool IsThere(Answer answer);

// Whether an X server answers on the display named as DISPLAY names it (":0", ":07", "unix:0",
// "host:0.1", "tcp/host:0", "[::1]:0"), read by libxcb's parser and reached at the addresses
// libxcb tries: it is asked for a connection setup with the cookie that libxcb would send (from
// the user's Xauthority, through libXau), and any reply counts, a refusal for want of authority
// too. A host name is looked up within the bound as well. Leaves no descriptor open.
Answer AskXServer(std::string_view display, std::chrono::milliseconds bound);

// Whether a Wayland compositor answers on the socket named as WAYLAND_DISPLAY names it (a path,
// or a name in runtimeDirectory): it is sent a wl_display.sync and any reply counts. Leaves no
// descriptor open.
Answer AskWaylandCompositor(std::string_view waylandDisplay, std::string_view runtimeDirectory,
                            std::chrono::milliseconds bound);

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

// Where libdbus starts dbus-launch first: its installed path, in libdbus's bindir.
std::string InstalledDbusLaunch();

// Settles the session bus before any thread exists, so that the toolkit's connections to it do
// not wait without a bound. The bus's address is read as the D-Bus library reads it: an empty
// DBUS_SESSION_BUS_ADDRESS is none, the runtime folder's bus comes next.
// - Where none is named nor found and there is an X display, the D-Bus library would ask
//   dbus-launch for the display's bus, or to start one, at every connection, waiting for its
//   answer without a bound in a copy of the whole program forked while other threads run. Where
//   the X server answers (`xAnswer`, what the display step learned; asked here where it is not
//   known), dbus-launch is asked here once, within `bound`, started as the library starts it (at
//   `installedLauncher`, else from PATH), and what it answers is named in
//   DBUS_SESSION_BUS_ADDRESS. Where X is not there or silent, or dbus-launch is missing, fails or
//   does not answer within the bound (it is then killed), a bus that refuses every connection at
//   once stands for none.
// - Where the bus named, or the runtime folder's, is one local socket that takes the connection
//   but does not answer within `bound`, it is dead or only slow. One whose socket the service
//   manager holds (systemd, which starts the bus on demand) is slow: it is left, and the toolkit
//   waits for it as the library does, so a screen reader reaches the program once it answers.
//   One held by anything else is dead: the same stand-in is named in its place, as the library
//   would wait 25 s for it at each connection; the program then runs without a session bus,
//   and a screen reader, which finds programs through that bus, does not reach it.
// Every variable changed is kept in the record of toolkit_environment.h. Call first.
void SettleSessionBus(std::chrono::milliseconds bound = kAnswerBound,
                      std::optional<Answer> xAnswer = std::nullopt,
                      const std::string& installedLauncher = InstalledDbusLaunch());

// Whether SettleSessionBus named the stand-in for no bus.
bool SessionBusStandsIn();

// Where the session's accessibility bus (org.a11y.Bus) is there but does not answer within
// `bound`, tells the toolkit that assistive technology is on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), so that it skips the two questions it would otherwise ask
// that bus while the program starts, each waiting 25 s for an answer. It then asks only for the
// bus's address, without waiting for it. Asks through the D-Bus library, which starts no thread.
// Call before the application object exists.
void AvoidSilentAccessibilityBus(std::chrono::milliseconds bound = kAnswerBound);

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
