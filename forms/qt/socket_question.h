// A bounded question to a server on a socket: its addresses tried in turn until one takes the
// connection, a first request written, and a wait for any reply, all within a bound and without
// a thread. No toolkit header: it runs before the toolkit starts, and is tested alone.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestora::qt {

// How long a server has to answer a new connection before it counts as absent. An X server that
// a Wayland desktop starts on demand (Xwayland) answers the first connection only once it has
// started: about 0.6 s for a whole Xvfb on a busy two-core machine; the bound leaves five times
// that. Longer than a user waits for a window without wondering.
inline constexpr std::chrono::milliseconds kAnswerBound{3000};

// What a server did with a connection.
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

// A socket address.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// A socket in the file system, or with `abstract` in Linux's abstract namespace; nullopt where
// the path does not fit.
std::optional<Address> UnixAddress(std::string_view path, bool abstract);

class Lookup;

// One question to a server.
class Conversation {
 public:
  // The first request, written once a connection is made, from the connected socket (an X
  // server's cookie depends on the address it was reached at).
  using Greeting = std::function<std::string(int socket)>;
  explicit Conversation(Greeting greet);
  explicit Conversation(std::string greeting);
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation();

  // An address to try, after those added before.
  void Add(const Address& address);
  // The addresses of a host name, looked up within the bound in a child process, which is ended
  // at the bound: a resolver's thread would run on while the environment changes.
  void LookUp(const std::string& host, std::uint16_t port);
  // An answer known without asking.
  void Settle(Answer answer);

  std::optional<Answer> answer() const { return answer_; }
  bool LookingUp() const;

  // Tries the addresses from the first.
  void Begin();
  // The descriptor to wait on and what for; -1 when none.
  pollfd Wait() const;
  // After a wait: carries on with what the socket or the lookup allows.
  void Advance(short events);
  // The bound has passed: a connection taken and unanswered, or a lookup unfinished, is Silent;
  // nothing to try is Refused.
  void TimeOut();

 private:
  void CloseSocket();
  void Finish(Answer answer);
  void ConnectNext();
  void Greet();
  void Write();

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
// matter, or the bound passes. Leaves no descriptor open once each conversation has ended.
void Converse(
    const std::vector<Conversation*>& conversations, std::chrono::milliseconds bound,
    const std::function<bool()>& enough = [] { return false; });

}  // namespace vestora::qt
