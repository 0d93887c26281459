#include "forms/qt/display_check.h"

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace vestora::qt {
namespace {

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

}  // namespace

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
void PrepareXQuestion(Conversation& conversation, const XDisplay& display) {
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

Answer AskXServer(std::string_view display, std::chrono::milliseconds bound) {
  if (display.empty()) return Answer::Unnamed;
  const std::optional<XDisplay> parsed = ParseXDisplay(display);
  if (!parsed) return Answer::Refused;
  Conversation conversation(XGreeting(parsed->number));
  PrepareXQuestion(conversation, *parsed);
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

}  // namespace vestora::qt
