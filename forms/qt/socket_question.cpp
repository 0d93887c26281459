/*
 * Asks servers on sockets within a bound and without threads. A Conversation holds addresses,
 * either added or found by a Lookup child process that sends them through a pipe, and connects to
 * them in turn without blocking. Once connected, it writes a greeting built from the socket and
 * waits for any reply. Converse drives several conversations through poll: Begin first, then Wait
 * for each pollfd, Advance with its revents, and TimeOut at the deadline. Once an answer is set,
 * Advance does nothing more, and Finish has closed the socket and ended the lookup.
 */
#include "forms/qt/socket_question.h"

#include <fcntl.h>
#include <netdb.h>
#include <signal.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace vestora::qt {

using Clock = std::chrono::steady_clock;

bool IsThere(Answer answer) {
  return answer == Answer::Answered || answer == Answer::HungUp;
}

std::optional<Address> UnixAddress(std::string_view path, bool abstract) {
  Address address;
  sockaddr_un local{};
  local.sun_family = AF_UNIX;
  // An abstract name keeps sun_path[0] as NUL and starts after it. Its length counts only the
  // bytes used, since trailing zeros would be part of the name: "x" gives offsetof(sun_path) + 2.
  // The check leaves room for a NUL, so with a 108-byte sun_path a file path takes at most 107
  // bytes and an abstract name at most 106.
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
    // If pipe or fork fails, fd_ stays -1, so Done is true at once and Found is empty.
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
          // A failed write, such as when the parent has closed the pipe, stops sending; the
          // records already sent stand.
          if (write(output[1], &length, sizeof length) != sizeof length ||
              write(output[1], info->ai_addr, length) != static_cast<ssize_t>(length)) {
            break;
          }
        }
      }
      // _exit ends the child without running the copied program's destructors or exit handlers.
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
      // The child is killed only while the pipe is still open, then reaped so that no zombie is
      // left; waitpid is retried when a signal interrupts it.
      if (!done_) kill(child_, SIGKILL);
      while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // Whether the lookup has ended, found or not.
  bool Done() {
    // Reads until the pipe is empty (EAGAIN), retrying on EINTR; end of file or any other error
    // marks the lookup done.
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
    // Each record is a 4-byte length followed by that many bytes: a 16-byte IPv4 address takes 20.
    // A cut-off or oversized record ends the parse, and what came before is kept.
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

Conversation::Conversation(Greeting greet) : greet_(std::move(greet)) {}

Conversation::Conversation(std::string greeting)
    : greet_([greeting = std::move(greeting)](int) { return greeting; }) {}

Conversation::~Conversation() {
  CloseSocket();
}

void Conversation::Add(const Address& address) {
  addresses_.push_back(address);
}

void Conversation::LookUp(const std::string& host, std::uint16_t port) {
  lookup_ = std::make_unique<Lookup>(host, port);
}

void Conversation::Settle(Answer answer) {
  answer_ = answer;
}

bool Conversation::LookingUp() const {
  return !answer_ && lookup_ != nullptr;
}

void Conversation::Begin() {
  if (!answer_ && lookup_ == nullptr) ConnectNext();
}

pollfd Conversation::Wait() const {
  if (answer_ || fd_ < 0) return {-1, 0, 0};
  // POLLOUT also reports that a connect in progress has finished, so it is awaited both while
  // connecting and while the greeting is partly unsent.
  const bool writing = connecting_ || written_ < greeting_.size();
  return {fd_, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
}

void Conversation::Advance(short events) {
  if (answer_) return;
  if (lookup_ != nullptr) {
    // The lookup is polled on every call, whatever the events; its addresses are tried after any
    // added before.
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
    // A failed connect moves on to the next address instead of ending the conversation.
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
  // Any byte at all counts as an answer; what it says is not examined.
  char reply[64];
  const ssize_t received = recv(fd_, reply, sizeof reply, MSG_DONTWAIT);
  if (received > 0) {
    Finish(Answer::Answered);
  } else if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Finish(Answer::HungUp);
  }
}
void Conversation::TimeOut() {
  // An open socket or an unfinished lookup means something took the question and said nothing:
  // Silent. Otherwise nothing was left to try: Refused.
  if (!answer_) Finish(lookup_ != nullptr || fd_ >= 0 ? Answer::Silent : Answer::Refused);
}

void Conversation::CloseSocket() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
void Conversation::Finish(Answer answer) {
  CloseSocket();
  lookup_.reset();
  answer_ = answer;
}
void Conversation::ConnectNext() {
  CloseSocket();
  while (next_ < addresses_.size()) {
    const Address& address = addresses_[next_++];
    fd_ = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) continue;
    // A Unix socket can connect at once, and then the greeting is written without waiting for
    // POLLOUT.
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
void Conversation::Greet() {
  // The greeting is rebuilt for each connection, since it may depend on the socket, and the write
  // count starts again.
  greeting_ = greet_(fd_);
  written_ = 0;
  Write();
}
// A connection taken and then closed or reset is a server there that will not talk to us.
void Conversation::Write() {
  while (written_ < greeting_.size()) {
    const ssize_t sent =
        send(fd_, greeting_.data() + written_, greeting_.size() - written_, MSG_NOSIGNAL);
    if (sent > 0) {
      written_ += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      // A full send buffer only pauses the write: Wait asks for POLLOUT again.
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      Finish(Answer::HungUp);
      return;
    }
  }
}
void Converse(const std::vector<Conversation*>& conversations, std::chrono::milliseconds bound,
              const std::function<bool()>& enough) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (Conversation* conversation : conversations) conversation->Begin();
  for (;;) {
    const bool pending = std::ranges::any_of(
        conversations, [](const Conversation* c) { return !c->answer().has_value(); });
    // Returning here skips TimeOut, so a conversation still pending when `enough` holds keeps its
    // state and descriptor.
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
    // A poll error other than EINTR ends the wait early, and every pending conversation is then
    // timed out.
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < conversations.size(); ++i) {
      // When nothing is ready, 0 is passed so that lookups still advance. Answered conversations
      // wait on fd -1, which poll ignores, and their Advance returns at once.
      conversations[i]->Advance(ready > 0 ? waits[i].revents : 0);
    }
  }
  // Reached only at the deadline or after a poll error.
  for (Conversation* conversation : conversations) conversation->TimeOut();
}

}  // namespace vestora::qt
