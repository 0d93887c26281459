// Whether the display servers the environment names are there, asked as the toolkit will connect:
// DISPLAY read by libxcb's parser, the X server greeted with the cookie libxcb would send (chosen
// by libXau), and the Wayland compositor sent a first request. No toolkit header.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "forms/qt/socket_question.h"

namespace vestora::qt {

// What DISPLAY names, read by libxcb's own parser.
struct XDisplay {
  std::string protocol;  // before the last "/", as libxcb takes it
  std::string host;
  int number = 0;
};

// nullopt where libxcb reads no display there (an empty name included).
std::optional<XDisplay> ParseXDisplay(std::string_view name);

// Sets up the question to the X server, at the addresses libxcb tries in its order: for a local
// display its abstract socket, its socket in /tmp/.X11-unix, then TCP on the local host; for a
// host, TCP on port 6000 + the display number. Nothing to try where the protocol is one libxcb
// does not know.
void PrepareXQuestion(Conversation& conversation, const XDisplay& display);

// The X connection setup request for the display's number, written once connected: with the
// cookie that libxcb would send there, from the user's Xauthority (XAUTHORITY, else
// ~/.Xauthority), chosen by libXau by the address reached (this host's name for a local socket
// or the loopback, the server's address otherwise) and the display number.
Conversation::Greeting XGreeting(int number);

// The Wayland socket named by WAYLAND_DISPLAY: itself when absolute, else in the runtime folder;
// nullopt where there is none to name.
std::optional<Address> WaylandAddress(std::string_view name, std::string_view runtimeDirectory);

// wl_display.sync, which a compositor answers.
std::string WaylandGreeting();

// Whether an X server answers on the display named as DISPLAY names it (":0", ":07", "unix:0",
// "host:0.1", "tcp/host:0", "[::1]:0"): any reply counts, a refusal for want of authority too.
// A host name is looked up within the bound as well. Leaves no descriptor open.
Answer AskXServer(std::string_view display, std::chrono::milliseconds bound);

// Whether a Wayland compositor answers on the socket named as WAYLAND_DISPLAY names it (a path,
// or a name in runtimeDirectory): it is sent a wl_display.sync and any reply counts. Leaves no
// descriptor open.
Answer AskWaylandCompositor(std::string_view waylandDisplay, std::string_view runtimeDirectory,
                            std::chrono::milliseconds bound);

}  // namespace vestora::qt
