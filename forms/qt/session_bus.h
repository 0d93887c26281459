// The session bus, settled before the toolkit connects to it: its address read as libdbus reads
// it, asked within a bound, and dbus-launch asked once where libdbus would start it at every
// connection. No toolkit header.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "forms/qt/socket_question.h"

namespace vestora::qt {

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

}  // namespace vestora::qt
