#include "forms/qt/session_bus.h"

#include <dbus/dbus.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "forms/qt/child_program.h"
#include "forms/qt/display_check.h"
#include "forms/qt/platform.h"
#include "forms/qt/toolkit_environment.h"

namespace vestora::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Stands for no session bus: a path that is no socket, refused at once, without starting
// anything.
constexpr const char* kNoSessionBus = "unix:path=/dev/null";
bool sessionBusStandsIn = false;

// The user's bus in the runtime folder, which the D-Bus library takes before starting one, found
// as it finds it: XDG_RUNTIME_DIR/bus that is itself a socket of this user's (lstat: a link to
// one is not taken). Its address, escaped as an address's value; else empty.
std::string UserBusInRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return {};
  const std::string path = std::string(runtime) + "/bus";
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid()) {
    return {};
  }
  char* escaped = dbus_address_escape_value(path.c_str());
  if (escaped == nullptr) return {};
  std::string address = std::string("unix:path=") + escaped;
  dbus_free(escaped);
  return address;
}

// The socket of a bus address that names one local socket ("unix:path=..." or
// "unix:abstract=...", other keys beside), read by the D-Bus library's own address functions:
// nullopt for a list of addresses, another transport, or an address it cannot read, which are
// left to it.
std::optional<Address> LocalBusSocket(const std::string& address) {
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  DBusError error;
  dbus_error_init(&error);
  if (!dbus_parse_address(address.c_str(), &entries, &count, &error)) {
    dbus_error_free(&error);
    return std::nullopt;
  }
  std::optional<Address> socket;
  if (count == 1 && std::string_view(dbus_address_entry_get_method(entries[0])) == "unix") {
    if (const char* path = dbus_address_entry_get_value(entries[0], "path")) {
      socket = UnixAddress(path, false);
    } else if (const char* name = dbus_address_entry_get_value(entries[0], "abstract")) {
      socket = UnixAddress(name, true);
    }
  }
  dbus_address_entries_free(entries);
  return socket;
}

// The first words of a D-Bus connection: a NUL, then authentication as this user. A bus answers
// with OK, or REJECTED; anything it says counts.
std::string BusGreeting() {
  std::string greeting(1, '\0');
  greeting += "AUTH EXTERNAL ";
  for (const char digit : std::to_string(getuid())) AppendHex(greeting, digit);
  greeting += "\r\n";
  return greeting;
}

// Whether the socket that `address` names is held by the service manager (systemd): a bus
// started on demand, whose socket takes connections before the bus runs. Told by the credentials
// of whoever listens there, which the kernel hands to the connecting side.
bool HeldByServiceManager(const Address& address) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ucred peer{};
  socklen_t length = sizeof peer;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0 &&
      getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid > 0;
  close(fd);
  if (!connected) return false;
  std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
  std::string name;
  return std::getline(comm, name) && name == "systemd";
}

// The machine's id, from where the D-Bus library reads it: 32 hexadecimal digits, else empty.
std::string MachineId() {
  for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    std::ifstream file(path);
    std::string id;
    if (file >> id && id.size() == 32 && std::ranges::all_of(id, [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c));
        }))
      return id;
  }
  return {};
}

constexpr std::size_t kLongestAddress = 4096;

// `dbus-launch --autolaunch` finds the bus of the display's session, or starts one, and writes its
// address ended by a NUL (then two numbers in binary, not needed here). Empty where it cannot be
// started, fails or has not written one within the bound. It is started as the D-Bus library
// starts it: at its installed path, else as found in PATH.
std::string AutolaunchedBus(const std::string& installed, const std::string& machineId,
                            std::chrono::milliseconds bound) {
  // An address is a line's length: pages of words are no answer.
  return AnswerBeforeNul(
             installed, "dbus-launch",
             {"dbus-launch", "--autolaunch", machineId, "--binary-syntax", "--close-stderr"}, bound,
             kLongestAddress)
      .value_or(std::string());
}

}  // namespace

void SettleSessionBus(std::chrono::milliseconds bound, std::optional<Answer> xAnswer,
                      const std::string& installedLauncher) {
  const Clock::time_point deadline = Clock::now() + bound;
  sessionBusStandsIn = false;
  // The D-Bus library reads an empty address as none; next it takes the runtime folder's bus.
  std::string address(Environment("DBUS_SESSION_BUS_ADDRESS"));
  if (address.empty()) address = UserBusInRuntimeFolder();
  if (address.empty()) {
    const std::string_view display = Environment("DISPLAY");
    if (display.empty()) return;  // the D-Bus library starts nothing without a display either
    // dbus-launch finds the display's bus through the X server: where that is not there, or
    // does not let a client in, it would only wait.
    const Answer x = xAnswer ? *xAnswer : AskXServer(display, bound);
    const std::string machineId = x == Answer::Answered ? MachineId() : std::string();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const std::string launched = machineId.empty() || left.count() <= 0
                                     ? std::string()
                                     : AutolaunchedBus(installedLauncher, machineId, left);
    sessionBusStandsIn = launched.empty();
    SetForToolkit("DBUS_SESSION_BUS_ADDRESS", launched.empty() ? kNoSessionBus : launched);
    return;
  }
  // A bus that takes the connection and never answers would hold each of the toolkit's
  // connections for the library's 25 s. One that is not there is refused at once anyway.
  const std::optional<Address> socket = LocalBusSocket(address);
  if (!socket) return;
  Conversation bus(BusGreeting());
  bus.Add(*socket);
  Converse({&bus}, bound, [] { return false; });
  if (bus.answer() != Answer::Silent) return;
  // One started on demand is only slow: the toolkit waits for it as the library does.
  if (HeldByServiceManager(*socket)) return;
  sessionBusStandsIn = true;
  SetForToolkit("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
}

std::string InstalledDbusLaunch() {
  return VESTORA_DBUS_LAUNCH_PATH;
}

bool SessionBusStandsIn() {
  return sessionBusStandsIn;
}

}  // namespace vestora::qt
