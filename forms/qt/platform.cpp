#include "forms/qt/platform.h"

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "forms/qt/toolkit_environment.h"

namespace vestora::qt {
namespace {

using Clock = std::chrono::steady_clock;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The byte as two lowercase hexadecimal digits.
void AppendHex(std::string& text, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  text += kHex[byte >> 4];
  text += kHex[byte & 0xF];
}

std::string Quoted(std::string_view value) {
  std::string quoted = "\"";
  quoted += ShownOnOneLine(value);
  quoted += '"';
  return quoted;
}

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// A socket in the file system, or with `abstract` in Linux's abstract namespace (as libxcb tries
// an X server's first).
std::optional<Address> UnixAddress(std::string_view path, bool abstract) {
  Address address;
  sockaddr_un local{};
  local.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.empty() || offset + path.size() >= sizeof local.sun_path) return std::nullopt;
  std::memcpy(local.sun_path + offset, path.data(), path.size());
  std::memcpy(&address.storage, &local, sizeof local);
  address.length = abstract
                       ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())
                       : static_cast<socklen_t>(sizeof local);
  return address;
}

// A host name looked up without blocking, in a child process: the resolver may take longer than
// the bound, and a child is ended then, where a thread would run on while the environment
// changes. The child writes each address as its length and its bytes.
class Lookup {
 public:
  Lookup(const std::string& host, std::uint16_t port) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return;
    const std::string service = std::to_string(port);
    child_ = fork();
    if (child_ == 0) {
      close(output[0]);
      addrinfo hints{};
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* found = nullptr;
      if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
        for (const addrinfo* info = found; info != nullptr; info = info->ai_next) {
          if (info->ai_addrlen > sizeof(sockaddr_storage)) continue;
          const auto length = static_cast<std::uint32_t>(info->ai_addrlen);
          if (write(output[1], &length, sizeof length) != sizeof length ||
              write(output[1], info->ai_addr, length) != static_cast<ssize_t>(length)) {
            break;
          }
        }
      }
      _exit(0);
    }
    close(output[1]);
    if (child_ < 0) {
      close(output[0]);
      return;
    }
    fd_ = output[0];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;
  ~Lookup() {
    if (fd_ >= 0) close(fd_);
    if (child_ > 0) {
      if (!done_) kill(child_, SIGKILL);
      while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // Whether the lookup has ended, found or not.
  bool Done() {
    while (!done_ && fd_ >= 0) {
      char part[512];
      const ssize_t got = read(fd_, part, sizeof part);
      if (got > 0) {
        written_.append(part, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        done_ = true;
      } else if (errno == EAGAIN) {
        break;
      }
    }
    return done_ || fd_ < 0;
  }

  std::vector<Address> Found() const {
    std::vector<Address> found;
    std::size_t at = 0;
    std::uint32_t length = 0;
    while (at + sizeof length <= written_.size()) {
      std::memcpy(&length, written_.data() + at, sizeof length);
      at += sizeof length;
      if (length > sizeof(sockaddr_storage) || at + length > written_.size()) break;
      Address address;
      std::memcpy(&address.storage, written_.data() + at, length);
      address.length = length;
      found.push_back(address);
      at += length;
    }
    return found;
  }

 private:
  pid_t child_ = -1;
  int fd_ = -1;
  bool done_ = false;
  std::string written_;
};

// One conversation with a display server: its addresses tried in turn until one takes the
// connection, a first request written, and a wait for any reply.
class Conversation {
 public:
  // The first request, written once a connection is made, from the connected socket (an X
  // server's cookie depends on the address it was reached at).
  using Greeting = std::function<std::string(int socket)>;
  explicit Conversation(Greeting greet) : greet_(std::move(greet)) {}
  explicit Conversation(std::string greeting)
      : greet_([greeting = std::move(greeting)](int) { return greeting; }) {}
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation() { CloseSocket(); }

  void Add(const Address& address) { addresses_.push_back(address); }
  void LookUp(std::string host, std::uint16_t port) {
    lookup_ = std::make_unique<Lookup>(std::move(host), port);
  }
  void Settle(Answer answer) { answer_ = answer; }

  std::optional<Answer> answer() const { return answer_; }
  bool LookingUp() const { return !answer_ && lookup_ != nullptr; }

  // Tries the addresses from the first.
  void Begin() {
    if (!answer_ && lookup_ == nullptr) ConnectNext();
  }

  // The descriptor to wait on and what for; -1 when none.
  pollfd Wait() const {
    if (answer_ || fd_ < 0) return {-1, 0, 0};
    const bool writing = connecting_ || written_ < greeting_.size();
    return {fd_, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  }

  // After a wait: carries on with what the socket or the lookup allows.
  void Advance(short events) {
    if (answer_) return;
    if (lookup_ != nullptr) {
      if (!lookup_->Done()) return;
      for (const Address& address : lookup_->Found()) addresses_.push_back(address);
      lookup_.reset();
      ConnectNext();
      return;
    }
    if (fd_ < 0 || events == 0) return;
    if (connecting_) {
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ConnectNext();
        return;
      }
      connecting_ = false;
      Greet();
      return;
    }
    if (written_ < greeting_.size()) {
      Write();
      return;
    }
    char reply[64];
    const ssize_t received = recv(fd_, reply, sizeof reply, MSG_DONTWAIT);
    if (received > 0) {
      Finish(Answer::Answered);
    } else if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      Finish(Answer::HungUp);
    }
  }

  // The bound has passed.
  void TimeOut() {
    if (!answer_) Finish(lookup_ != nullptr || fd_ >= 0 ? Answer::Silent : Answer::Refused);
  }

 private:
  void CloseSocket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  void Finish(Answer answer) {
    CloseSocket();
    lookup_.reset();
    answer_ = answer;
  }

  void ConnectNext() {
    CloseSocket();
    while (next_ < addresses_.size()) {
      const Address& address = addresses_[next_++];
      fd_ = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd_ < 0) continue;
      if (connect(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
        connecting_ = false;
        Greet();
        return;
      }
      if (errno == EINPROGRESS) {
        connecting_ = true;
        return;
      }
      CloseSocket();
    }
    Finish(Answer::Refused);
  }

  void Greet() {
    greeting_ = greet_(fd_);
    written_ = 0;
    Write();
  }

  // A connection taken and then closed or reset is a server there that will not talk to us.
  void Write() {
    while (written_ < greeting_.size()) {
      const ssize_t sent =
          send(fd_, greeting_.data() + written_, greeting_.size() - written_, MSG_NOSIGNAL);
      if (sent > 0) {
        written_ += static_cast<std::size_t>(sent);
      } else if (sent < 0 && errno == EINTR) {
        continue;
      } else {
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        Finish(Answer::HungUp);
        return;
      }
    }
  }

  Greeting greet_;
  std::string greeting_;
  std::vector<Address> addresses_;
  std::size_t next_ = 0;
  std::unique_ptr<Lookup> lookup_;
  int fd_ = -1;
  bool connecting_ = false;
  std::size_t written_ = 0;
  std::optional<Answer> answer_;
};

// Runs the conversations side by side until each has an answer, `enough` says the rest do not
// matter, or the bound passes.
template <typename Enough>
void Converse(const std::vector<Conversation*>& conversations, std::chrono::milliseconds bound,
              Enough enough) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (Conversation* conversation : conversations) conversation->Begin();
  for (;;) {
    const bool pending = std::ranges::any_of(
        conversations, [](const Conversation* c) { return !c->answer().has_value(); });
    if (!pending || enough()) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    std::vector<pollfd> waits;
    bool lookingUp = false;
    for (const Conversation* conversation : conversations) {
      waits.push_back(conversation->Wait());
      lookingUp = lookingUp || conversation->LookingUp();
    }
    // A lookup tells nothing to poll: it is looked at every 10 ms.
    const auto wait = lookingUp ? std::min(left, std::chrono::milliseconds(10)) : left;
    const int ready = poll(waits.data(), waits.size(), static_cast<int>(wait.count()));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < conversations.size(); ++i) {
      conversations[i]->Advance(ready > 0 ? waits[i].revents : 0);
    }
  }
  for (Conversation* conversation : conversations) conversation->TimeOut();
}

// The authorization names libxcb offers, best first, as it asks libXau for them.
constexpr const char* kXAuthorizationNames[] = {"XDM-AUTHORIZATION-1", "MIT-MAGIC-COOKIE-1"};
constexpr std::string_view kMagicCookie = "MIT-MAGIC-COOKIE-1";

// The cookie that libxcb would send to display `number` reached through `socket`, chosen as it
// chooses: by the address it is connected to (this host's name for a local socket or the
// loopback, else the server's address) and the display number, from the user's Xauthority
// (XAUTHORITY, else ~/.Xauthority). An MIT-MAGIC-COOKIE-1 is sent as it is; none is sent where
// the best entry is XDM-AUTHORIZATION-1, whose answer needs the time and the key: the server
// then refuses, which still tells that it is there.
std::optional<std::pair<std::string, std::string>> XCookie(int socket, int number) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return std::nullopt;
  unsigned short family = FamilyLocal;
  const char* address = nullptr;
  std::size_t addressLength = 0;
  if (peer.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    address = reinterpret_cast<const char*>(&v6);
    addressLength = sizeof v6;
    if (!IN6_IS_ADDR_V4MAPPED(&v6)) {
      if (!IN6_IS_ADDR_LOOPBACK(&v6)) family = XCB_FAMILY_INTERNET_6;
    } else {
      address += 12;
      addressLength = 4;
      in_addr_t v4;
      std::memcpy(&v4, address, sizeof v4);
      if (v4 != htonl(INADDR_LOOPBACK)) family = XCB_FAMILY_INTERNET;
    }
  } else if (peer.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
    address = reinterpret_cast<const char*>(&v4);
    addressLength = sizeof v4;
    if (v4.s_addr != htonl(INADDR_LOOPBACK)) family = XCB_FAMILY_INTERNET;
  } else if (peer.ss_family != AF_UNIX) {
    return std::nullopt;
  }
  char host[256] = {};
  if (family == FamilyLocal) {
    if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;
    address = host;
    addressLength = std::strlen(host);
  }
  const std::string displayText = std::to_string(number);
  char* names[std::size(kXAuthorizationNames)];
  int nameLengths[std::size(kXAuthorizationNames)];
  for (std::size_t i = 0; i < std::size(kXAuthorizationNames); ++i) {
    names[i] = const_cast<char*>(kXAuthorizationNames[i]);
    nameLengths[i] = static_cast<int>(std::strlen(kXAuthorizationNames[i]));
  }
  Xauth* best =
      XauGetBestAuthByAddr(family, static_cast<unsigned short>(addressLength), address,
                           static_cast<unsigned short>(displayText.size()), displayText.c_str(),
                           static_cast<int>(std::size(names)), names, nameLengths);
  if (best == nullptr) return std::nullopt;
  std::optional<std::pair<std::string, std::string>> cookie;
  const std::string_view name(best->name, best->name_length);
  if (name == kMagicCookie) cookie.emplace(name, std::string(best->data, best->data_length));
  XauDisposeAuth(best);
  return cookie;
}

// The X connection setup request: little-endian byte order, protocol 11.0, with the cookie for
// display `number` where the user has one. Every server replies (Success, Failed or
// Authenticate) in its first bytes; an X11 forwarder of ssh closes a connection without the
// cookie it handed out, unread.
Conversation::Greeting XGreeting(int number) {
  return [number](int socket) {
    std::string request("l\0\x0b\0\0\0", 6);
    const auto cookie = XCookie(socket, number);
    const std::string name = cookie ? cookie->first : std::string();
    const std::string data = cookie ? cookie->second : std::string();
    for (const std::size_t length : {name.size(), data.size()}) {
      request += static_cast<char>(length & 0xFF);
      request += static_cast<char>((length >> 8) & 0xFF);
    }
    request.append(2, '\0');
    for (const std::string* part : {&name, &data}) {
      request += *part;
      request.append((4 - part->size() % 4) % 4, '\0');
    }
    return request;
  };
}

// wl_display (object 1) sync, opcode 0, twelve bytes, a new callback as object 2: the compositor
// answers with the callback's done event. In the machine's own byte order, as the protocol is.
std::string WaylandGreeting() {
  const std::uint32_t words[3] = {1, (12u << 16) | 0u, 2};
  return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

// What DISPLAY names, read by libxcb's own parser: nullopt where it reads no display there.
struct XDisplay {
  std::string protocol;  // before the last "/", as libxcb takes it
  std::string host;
  int number = 0;
};

std::optional<XDisplay> ParseXDisplay(std::string_view name) {
  if (name.empty()) return std::nullopt;  // libxcb would read DISPLAY again
  const std::string text(name);
  char* host = nullptr;
  int number = 0;
  int screen = 0;
  if (xcb_parse_display(text.c_str(), &host, &number, &screen) == 0) return std::nullopt;
  XDisplay display;
  display.host = host;
  std::free(host);
  display.number = number;
  if (const std::size_t slash = text.rfind('/'); slash != std::string::npos) {
    display.protocol = text.substr(0, slash);
  }
  return display;
}

// Sets up the conversation with the X server, as libxcb would connect: for a local display its
// abstract socket, its socket in /tmp/.X11-unix, then TCP on the local host; for a host, TCP on
// port 6000 + the display number.
void PrepareX(Conversation& conversation, const XDisplay& display) {
  const std::string& protocol = display.protocol;
  std::string host = display.host;
  // libxcb's sum, in its unsigned short.
  const auto port = static_cast<std::uint16_t>(6000 + display.number);
  const bool tcp = protocol != "unix" && !host.empty() && host != "unix";
  if (!tcp) {
    if (!protocol.empty() && protocol != "unix") return;  // nothing to try: nothing listens
    const std::string file = "/tmp/.X11-unix/X" + std::to_string(display.number);
    for (const bool abstract : {true, false}) {
      if (const auto address = UnixAddress(file, abstract)) conversation.Add(*address);
    }
    if (!protocol.empty() || !host.empty()) return;
    host = "localhost";
  } else if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6") {
    return;
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  // An address written out needs no lookup; "localhost" is the loopback addresses.
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(port);
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(port);
  const bool local = host == "localhost";
  const bool isV4 = inet_pton(AF_INET, local ? "127.0.0.1" : host.c_str(), &v4.sin_addr) == 1;
  const bool isV6 = inet_pton(AF_INET6, local ? "::1" : host.c_str(), &v6.sin6_addr) == 1;
  for (const auto& [given, raw, length] :
       {std::tuple{isV4, static_cast<const void*>(&v4), sizeof v4},
        std::tuple{isV6, static_cast<const void*>(&v6), sizeof v6}}) {
    if (!given) continue;
    Address address;
    std::memcpy(&address.storage, raw, length);
    address.length = static_cast<socklen_t>(length);
    conversation.Add(address);
  }
  if (!isV4 && !isV6) conversation.LookUp(host, port);
}

// The Wayland socket's path: WAYLAND_DISPLAY itself when absolute, else in the runtime folder.
std::optional<Address> WaylandAddress(std::string_view name, std::string_view runtimeDirectory) {
  if (name.front() == '/') return UnixAddress(name, false);
  if (runtimeDirectory.empty()) return std::nullopt;
  return UnixAddress(std::string(runtimeDirectory) + "/" + std::string(name), false);
}

// What the user reads about one of the two variables.
std::string Told(std::string_view variable, std::string_view value, Answer answer,
                 std::chrono::milliseconds bound) {
  std::string told(variable);
  switch (answer) {
    case Answer::Unnamed:
      return told + " is not set";
    case Answer::Answered:
    case Answer::HungUp:
      return told + " " + Quoted(value) + " answers";
    case Answer::Refused:
      return told + " " + Quoted(value) + " does not answer";
    case Answer::Silent:
      return told + " " + Quoted(value) + " gave no answer in " +
             std::to_string((bound.count() + 999) / 1000) + " s";
  }
  return told;
}

// --- The session bus ----------------------------------------------------------------------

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

// How long a child with nothing left to do (it has answered, or was killed) is given to end.
constexpr std::chrono::milliseconds kEndingGrace{100};

// Waits for a child until the deadline, then kills it and waits a little more: a child that still
// does not end is left to the end of the program.
void Reap(pid_t child, Clock::time_point deadline) {
  for (bool killed = false;;) {
    const pid_t ended = waitpid(child, nullptr, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) return;
    if (Clock::now() >= deadline) {
      if (killed) return;
      kill(child, SIGKILL);
      killed = true;
      deadline = Clock::now() + kEndingGrace;
    }
    poll(nullptr, 0, 2);
  }
}

constexpr std::size_t kLongestAddress = 4096;

// `dbus-launch --autolaunch` finds the bus of the display's session, or starts one, and writes its
// address ended by a NUL (then two numbers in binary, not needed here). Empty where it cannot be
// started, fails or has not written one within the bound.
// It is started as the D-Bus library starts it: at its installed path, else as found in PATH.
std::string AutolaunchedBus(const std::string& installed, std::string machineId,
                            std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::string program = "dbus-launch", autolaunch = "--autolaunch", binary = "--binary-syntax",
              closeStderr = "--close-stderr";
  char* arguments[] = {program.data(), autolaunch.data(),  machineId.data(),
                       binary.data(),  closeStderr.data(), nullptr};
  pid_t child = 0;
  const bool started =
      posix_spawn(&child, installed.c_str(), &actions, nullptr, arguments, environ) == 0 ||
      posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string written;
  bool ended = false;
  while (started && !ended) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd wait{output[0], POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char part[256];
    const ssize_t got = read(output[0], part, sizeof part);
    if (got < 0 && errno == EINTR) continue;
    // An address is a line's length: pages of words are no answer.
    if (got <= 0 || written.size() > kLongestAddress) break;
    written.append(part, static_cast<std::size_t>(got));
    ended = written.find('\0') != std::string::npos;
  }
  close(output[0]);
  if (started) Reap(child, ended ? std::min(deadline, Clock::now() + kEndingGrace) : deadline);
  if (!ended) return {};
  written.resize(written.find('\0'));
  return written;
}

}  // namespace

std::string ShownOnOneLine(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      AppendHex(shown, c);
    } else {
      shown += c;
    }
  }
  return shown;
}

bool IsThere(Answer answer) {
  return answer == Answer::Answered || answer == Answer::HungUp;
}

Answer AskXServer(std::string_view display, std::chrono::milliseconds bound) {
  if (display.empty()) return Answer::Unnamed;
  const std::optional<XDisplay> parsed = ParseXDisplay(display);
  if (!parsed) return Answer::Refused;
  Conversation conversation(XGreeting(parsed->number));
  PrepareX(conversation, *parsed);
  Converse({&conversation}, bound, [] { return false; });
  return *conversation.answer();
}

Answer AskWaylandCompositor(std::string_view waylandDisplay, std::string_view runtimeDirectory,
                            std::chrono::milliseconds bound) {
  if (waylandDisplay.empty()) return Answer::Unnamed;
  const std::optional<Address> address = WaylandAddress(waylandDisplay, runtimeDirectory);
  if (!address) return Answer::Refused;
  Conversation conversation(WaylandGreeting());
  conversation.Add(*address);
  Converse({&conversation}, bound, [] { return false; });
  return *conversation.answer();
}

std::vector<std::string> PlatformList(std::string_view named) {
  std::vector<std::string> entries;
  while (!named.empty()) {
    const std::size_t semicolon = named.find(';');
    const std::string_view entry = named.substr(0, semicolon);
    if (!entry.empty()) entries.emplace_back(entry);
    named = semicolon == std::string_view::npos ? std::string_view() : named.substr(semicolon + 1);
  }
  return entries;
}

PlatformChoice ChoosePlatform(std::chrono::milliseconds bound) {
  // The platforms in the order they are tried: the user's list (QT_QPA_PLATFORM, as the toolkit
  // reads it: ";" between platforms, options after ":"), else X, then Wayland.
  const std::string_view named = Environment("QT_QPA_PLATFORM");
  const bool userChose = !named.empty();
  const std::vector<std::string> entries =
      userChose ? PlatformList(named) : std::vector<std::string>{"xcb", "wayland"};
  enum class Kind { X, Wayland, Other };
  const auto kindOf = [](std::string_view entry) {
    const std::string_view base = entry.substr(0, entry.find(':'));
    if (base == "xcb") return Kind::X;
    if (base.starts_with("wayland")) return Kind::Wayland;
    return Kind::Other;
  };
  bool askX = false;
  bool askWayland = false;
  for (const std::string& entry : entries) {
    const Kind kind = kindOf(entry);
    if (kind == Kind::Other) break;  // the toolkit gets that far: what follows is not tried
    askX = askX || kind == Kind::X;
    askWayland = askWayland || kind == Kind::Wayland;
  }
  // A compositor that hands its socket over in WAYLAND_SOCKET is taken at its word: asking
  // there would disturb the conversation the toolkit takes over. Without WAYLAND_DISPLAY the
  // program is in no Wayland session: a compositor's default socket found anyway may be another
  // user's desktop seen from a remote shell.
  const bool waylandSocket = !Environment("WAYLAND_SOCKET").empty();

  const std::string_view display = Environment("DISPLAY");
  const std::string_view waylandDisplay = Environment("WAYLAND_DISPLAY");
  const std::optional<XDisplay> xDisplay = ParseXDisplay(display);
  Conversation x(XGreeting(xDisplay ? xDisplay->number : 0));
  Conversation wayland(WaylandGreeting());
  std::vector<Conversation*> asked;
  if (askX) {
    if (display.empty()) {
      x.Settle(Answer::Unnamed);
    } else if (!xDisplay) {
      x.Settle(Answer::Refused);
    } else {
      PrepareX(x, *xDisplay);
    }
    asked.push_back(&x);
  }
  if (askWayland) {
    if (waylandSocket) {
      wayland.Settle(Answer::Answered);
    } else if (waylandDisplay.empty()) {
      wayland.Settle(Answer::Unnamed);
    } else if (const auto address =
                   WaylandAddress(waylandDisplay, Environment("XDG_RUNTIME_DIR"))) {
      wayland.Add(*address);
    } else {
      wayland.Settle(Answer::Refused);
    }
    asked.push_back(&wayland);
  }
  // The first platform in the list whose server answers, or, where none answers, the first one
  // whose server is there but hung up (the toolkit then says why it cannot connect); nullopt
  // while one before it has not answered yet.
  const auto answerOf = [&](Kind kind) {
    return kind == Kind::X         ? x.answer()
           : kind == Kind::Wayland ? wayland.answer()
                                   : Answer::Answered;
  };
  const auto chosen = [&]() -> std::optional<std::size_t> {
    for (const bool answeredOnly : {true, false}) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<Answer> answer = answerOf(kindOf(entries[i]));
        if (!answer) return std::nullopt;
        if (*answer == Answer::Answered || (!answeredOnly && IsThere(*answer))) return i;
      }
    }
    return entries.size();
  };
  if (!asked.empty()) {
    Converse(asked, bound, [&] {
      const std::optional<std::size_t> which = chosen();
      return which && *which < entries.size();
    });
  }
  if (entries.empty()) return {};

  PlatformChoice choice;
  choice.xAnswer = askX ? x.answer() : std::nullopt;
  if (const std::size_t which = *chosen(); which < entries.size()) {
    // The toolkit tries the user's list itself, from its first platform; one further down is
    // handed to it, so that it does not wait on a silent one first.
    if (!userChose || which > 0) choice.platform = entries[which];
    return choice;
  }
  if (askX) choice.failure = Told("DISPLAY", display, *x.answer(), bound);
  if (askWayland) {
    if (!choice.failure.empty()) choice.failure += ", ";
    choice.failure += waylandSocket
                          ? std::string("WAYLAND_SOCKET")
                          : Told("WAYLAND_DISPLAY", waylandDisplay, *wayland.answer(), bound);
  }
  choice.failure = "cannot open a display: " + choice.failure;
  return choice;
}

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

PlatformChoice PrepareForToolkit(std::chrono::milliseconds bound) {
  PlatformChoice choice = ChoosePlatform(bound);
  if (!choice.failure.empty()) return choice;
  SettleSessionBus(bound, choice.xAnswer);
  AvoidSilentAccessibilityBus(bound);
  return choice;
}

bool SessionBusStandsIn() {
  return sessionBusStandsIn;
}

void AvoidSilentAccessibilityBus(std::chrono::milliseconds bound) {
  if (!Environment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON").empty()) return;
  // Through the D-Bus library itself, on a connection of its own ended here: it starts no thread,
  // so the environment may still change after it. The toolkit's connections are not yet made.
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return;
  }
  dbus_connection_set_exit_on_disconnect(bus, false);
  // What the toolkit asks first. No one owning the name is an error at once.
  DBusMessage* get = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                  "org.freedesktop.DBus.Properties", "Get");
  bool silent = false;
  if (get != nullptr) {
    const char* interface = "org.a11y.Status";
    const char* property = "IsEnabled";
    dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    // A bus that nobody runs yet is not started for the question: the toolkit does not start
    // it either, it only asks one that runs.
    dbus_message_set_auto_start(get, false);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        bus, get, static_cast<int>(bound.count()), &error);
    silent = reply == nullptr && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
    if (reply != nullptr) dbus_message_unref(reply);
    dbus_message_unref(get);
  }
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  if (silent) SetForToolkit("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

ToolkitCommandLine::ToolkitCommandLine(char* program, std::string platform)
    : platform_(std::move(platform)) {
  argv_[0] = program;
  if (!platform_.empty()) {
    argv_[1] = option_.data();
    argv_[2] = platform_.data();
    argc_ = 3;
  }
}

}  // namespace vestora::qt
