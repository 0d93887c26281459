// Stand-in display servers for the tests of the questions asked before the toolkit starts: each
// on a private socket, served by one thread, answering, silent, hanging up, or letting in only a
// cookie as ssh's X11 forwarding does; and the Xauthority files that hold the cookies.
#pragma once

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/qt/socket_question.h"

namespace vestora::testing {

using namespace std::chrono_literals;
using qt::Answer;

// What the stand-in does with a connection.
enum class Behaviour {
  Silent,       // takes it (the kernel does, without accept) and never says a word
  Answers,      // reads the first request, and replies at once if it is the protocol's
  AnswersLate,  // the same after 300 ms
  Closes,       // closes it unread
  WantsCookie,  // reads the first request whole and answers where it carries the cookie
                // kCookie, else closes the connection unanswered (as ssh's X11 forwarder does)
};

// The cookie the X stand-in that wants one lets in.
inline const std::string kCookie = "0123456789abcdef";

// Where the stand-in listens.
enum class Where { XAbstract, XTcp, Wayland };

inline int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// A display server on its own socket, served by one thread, ended when the object goes.
class StandIn {
 public:
  // An X stand-in on TCP listens at `host`, a loopback address.
  StandIn(Behaviour behaviour, Where where, const QString& folder, const char* host = "127.0.0.1")
      : behaviour_(behaviour), where_(where) {
    if (pipe2(stop_, O_CLOEXEC) != 0) qFatal("pipe2");
    if (where == Where::XTcp) {
      listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      inet_pton(AF_INET, host, &address.sin_addr);
      // A port that a display number reaches: 6000 and above.
      for (std::uint16_t port = 6500 + static_cast<std::uint16_t>(getpid() % 20000);; ++port) {
        address.sin_port = htons(port);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
          number_ = port - 6000;
          display_ = std::string(host) + ":" + std::to_string(number_);
          break;
        }
      }
    } else {
      listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      socklen_t length = sizeof address;
      std::string path;
      if (where == Where::XAbstract) {
        // The abstract name libxcb tries first, for a display number no server here uses.
        const int number = 40000 + getpid() % 19000;
        number_ = number;
        display_ = ":" + std::to_string(number);
        path = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      } else {
        // A Wayland socket, named by its path.
        path = (folder + QStringLiteral("/wayland-test")).toStdString();
        display_ = path;
        std::memcpy(address.sun_path, path.data(), path.size());
      }
      if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        qFatal("bind %s: %s", path.c_str(), std::strerror(errno));
      }
    }
    if (listen(listener_, 4) != 0) qFatal("listen");
    if (behaviour != Behaviour::Silent) thread_ = std::thread([this] { Serve(); });
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  ~StandIn() {
    Stop();
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
  }

  // Waits until the stand-in has seen the client go (at most 2 s), so that the connection it
  // accepted is closed again: what is left open then is the client's.
  void Settle() {
    if (!thread_.joinable()) return;
    for (int i = 0; i < 200 && !served_; ++i) std::this_thread::sleep_for(10ms);
    Stop();
  }

  // The name to give the question: a DISPLAY, or the Wayland socket's path.
  const std::string& display() const { return display_; }
  // An X stand-in's display number.
  int number() const { return number_; }
  // The authorization that the first request carried, as "name:data" (after Settle).
  const std::string& authorization() const { return authorization_; }

 private:
  void Stop() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = write(stop_[1], &stop, 1);
    if (thread_.joinable()) thread_.join();
  }

  // Waits for fd to be readable; false when told to stop first.
  bool Await(int fd) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    return poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN) == 0;
  }

  void Serve() {
    ServeOne();
    served_ = true;
  }

  void ServeOne() {
    if (!Await(listener_)) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (behaviour_ == Behaviour::Closes) {
      close(connection);
      return;
    }
    unsigned char request[12] = {};
    std::size_t got = 0;
    while (got < sizeof request && Await(connection)) {
      const ssize_t n = read(connection, request + got, sizeof request - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == sizeof request && behaviour_ == Behaviour::WantsCookie) {
      // The name and the data, each padded to four bytes, after the twelve.
      const std::size_t nameLength = request[6] | (request[7] << 8);
      const std::size_t dataLength = request[8] | (request[9] << 8);
      std::string rest((nameLength + 3) / 4 * 4 + (dataLength + 3) / 4 * 4, '\0');
      std::size_t have = 0;
      while (have < rest.size() && Await(connection)) {
        const ssize_t n = read(connection, rest.data() + have, rest.size() - have);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
      }
      authorization_ =
          rest.substr(0, nameLength) + ":" + rest.substr((nameLength + 3) / 4 * 4, dataLength);
      if (authorization_ != "MIT-MAGIC-COOKIE-1:" + kCookie) {
        close(connection);
        return;
      }
    }
    if (got == sizeof request && IsFirstRequest(request)) {
      if (behaviour_ == Behaviour::AnswersLate) {
        pollfd wait = {stop_[0], POLLIN, 0};
        poll(&wait, 1, 300);
      }
      const unsigned char reply[8] = {1, 0, 11, 0, 0, 0, 0, 0};
      [[maybe_unused]] const ssize_t written = send(connection, reply, sizeof reply, MSG_NOSIGNAL);
      // Until the client closes its end.
      char rest[64];
      while (Await(connection) && read(connection, rest, sizeof rest) > 0) {
      }
    }
    close(connection);
  }

  // X's connection setup (protocol 11, either byte order), or Wayland's wl_display.sync.
  bool IsFirstRequest(const unsigned char* r) const {
    if (where_ == Where::Wayland) {
      std::uint32_t words[3];
      std::memcpy(words, r, sizeof words);
      return words[0] == 1 && words[1] == (12u << 16) && words[2] >= 2;
    }
    return (r[0] == 'l' && r[2] == 11 && r[3] == 0) || (r[0] == 'B' && r[2] == 0 && r[3] == 11);
  }

  Behaviour behaviour_;
  Where where_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  int number_ = 0;
  std::string authorization_;
  std::atomic<bool> served_ = false;
  std::thread thread_;
};

constexpr auto kShortBound = 400ms;

// The threads of this process.
inline int Threads() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// The X protocol's family of IPv4 addresses (X.h's FamilyInternet).
constexpr unsigned short kFamilyInternet = 0;

// One entry of an Xauthority file.
struct XauthorityEntry {
  unsigned short family;
  std::string address;  // the host's name for FamilyLocal, the address's bytes otherwise
  std::string number;
  std::string name;
  std::string data;
};

// Writes the entries, in order, to a new Xauthority file at `path`.
inline bool WriteXauthority(const QString& path, const std::vector<XauthorityEntry>& entries) {
  FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (file == nullptr) return false;
  bool written = true;
  for (const XauthorityEntry& entry : entries) {
    Xauth auth{};
    auth.family = entry.family;
    auth.address_length = static_cast<unsigned short>(entry.address.size());
    auth.address = const_cast<char*>(entry.address.data());
    auth.number_length = static_cast<unsigned short>(entry.number.size());
    auth.number = const_cast<char*>(entry.number.data());
    auth.name_length = static_cast<unsigned short>(entry.name.size());
    auth.name = const_cast<char*>(entry.name.data());
    auth.data_length = static_cast<unsigned short>(entry.data.size());
    auth.data = const_cast<char*>(entry.data.data());
    written = written && XauWriteAuth(file, &auth) == 1;
  }
  return std::fclose(file) == 0 && written;
}

inline std::string HostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

inline std::string ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

}  // namespace vestora::testing
