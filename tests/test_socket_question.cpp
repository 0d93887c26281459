// The bounded socket question alone, without the toolkit: servers on private sockets that answer,
// say nothing, hang up or are not there; addresses tried in turn; a host name looked up in a child
// that is ended; several questions side by side until enough is known. Every question ends within
// its bound and leaves no descriptor, thread or child behind.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "forms/qt/socket_question.h"

namespace {

using vestora::qt::Address;
using vestora::qt::Answer;
using vestora::qt::Conversation;
using namespace std::chrono_literals;

int failures = 0;

void Check(bool passed, const std::string& what) {
  if (passed) return;
  ++failures;
  std::printf("    FAIL: %s\n", what.c_str());
}

const char* Name(std::optional<Answer> answer) {
  if (!answer) return "none";
  switch (*answer) {
    case Answer::Unnamed:
      return "Unnamed";
    case Answer::Answered:
      return "Answered";
    case Answer::HungUp:
      return "HungUp";
    case Answer::Refused:
      return "Refused";
    case Answer::Silent:
      return "Silent";
  }
  return "?";
}

int Entries(const char* folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// What a server on a private socket does with the one connection it serves.
enum class Server {
  None,     // nothing bound there
  Bound,    // a socket bound there, no one listening
  Silent,   // listening, never accepting
  HangsUp,  // accepts, and closes unread
  Answers,  // reads the greeting, and answers
  Resets,   // reads the greeting, and closes with data unread: the client sees a reset
};

// A server on a Unix socket of its own (in the abstract namespace), served by one thread that
// ends with the object.
class PrivateServer {
 public:
  PrivateServer(Server behaviour, std::string name) : behaviour_(behaviour) {
    name_ = name + "-" + std::to_string(getpid());
    if (behaviour == Server::None) return;
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const Address address = *vestora::qt::UnixAddress(name_, true);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
      std::perror("bind");
      std::exit(1);
    }
    if (behaviour == Server::Bound) return;
    listen(listener_, 4);
    if (behaviour == Server::Silent) return;
    thread_ = std::thread([this] { Serve(); });
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  ~PrivateServer() {
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  Address address() const { return *vestora::qt::UnixAddress(name_, true); }

  // Waits until the connection served is closed again, so that what is left open is the client's.
  void Settle() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Serve() {
    pollfd wait{listener_, POLLIN, 0};
    if (poll(&wait, 1, 5000) <= 0) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (behaviour_ != Server::HangsUp) {
      char greeting[4] = {};
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 5000) > 0 && read(connection, greeting, 2) == 2 &&
          behaviour_ == Server::Answers) {
        [[maybe_unused]] const ssize_t sent = send(connection, "ok", 2, MSG_NOSIGNAL);
        // Until the client closes its end.
        while (poll(&readable, 1, 5000) > 0 && read(connection, greeting, sizeof greeting) > 0) {
        }
      }
    }
    close(connection);
  }

  Server behaviour_;
  std::string name_;
  int listener_ = -1;
  std::thread thread_;
};

struct Case {
  const char* name;
  std::vector<Server> servers;  // tried in this order
  Answer expected;
};

// One question to the servers' addresses, in order.
void AsksAtTheAddressesInTurn() {
  const Case cases[] = {
      {"a server that answers", {Server::Answers}, Answer::Answered},
      {"one that takes the connection and says nothing", {Server::Silent}, Answer::Silent},
      {"one that hangs up unread, and is there", {Server::HangsUp}, Answer::HungUp},
      {"one that reads and closes, and is there", {Server::Resets}, Answer::HungUp},
      {"a socket no one listens on", {Server::Bound}, Answer::Refused},
      {"no socket at all", {Server::None}, Answer::Refused},
      {"no address", {}, Answer::Refused},
      {"nothing at the first address, an answer at the second",
       {Server::None, Server::Bound, Server::Answers},
       Answer::Answered},
      {"a silent first address holds the question",
       {Server::Silent, Server::Answers},
       Answer::Silent},
  };
  for (const Case& test : cases) {
    std::printf("  %s\n", test.name);
    std::vector<std::unique_ptr<PrivateServer>> servers;
    for (const Server server : test.servers) {
      servers.push_back(std::make_unique<PrivateServer>(
          server, "vestora-question-" + std::to_string(servers.size())));
    }
    const int descriptors = Entries("/proc/self/fd");
    int greeted = 0;
    Conversation question([&](int socket) {
      ++greeted;
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      Check(getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0,
            "greeted before the connection was made");
      return std::string("hi");
    });
    for (const auto& server : servers) question.Add(server->address());
    vestora::qt::Converse({&question}, 300ms);
    Check(question.answer() == test.expected,
          std::string("answer ") + Name(question.answer()) + ", expected " + Name(test.expected));
    Check(greeted <= 1, "greeted " + std::to_string(greeted) + " times");
    for (const auto& server : servers) server->Settle();
    Check(Entries("/proc/self/fd") == descriptors, "a descriptor is left open");
  }
}

// A host name is looked up in a child process, ended and waited for within the bound: no thread
// and no child outlives the question, whatever the resolver does.
void LooksUpAHostNameInAChild() {
  const struct {
    const char* name;
    const char* host;
  } cases[] = {{"a name found", "localhost"}, {"a name not found", "no-such-host.invalid"}};
  for (const auto& test : cases) {
    std::printf("  %s\n", test.name);
    const int threads = Entries("/proc/self/task");
    const int descriptors = Entries("/proc/self/fd");
    {
      // Port 1 on the local host: no one listens there.
      Conversation question(std::string("hi"));
      question.LookUp(test.host, 1);
      vestora::qt::Converse({&question}, 2000ms);
      Check(question.answer() == Answer::Refused || question.answer() == Answer::Silent,
            std::string("answer ") + Name(question.answer()));
    }
    Check(Entries("/proc/self/task") == threads, "a thread is left");
    Check(Entries("/proc/self/fd") == descriptors, "a descriptor is left open");
    Check(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD, "a child is left");
  }
}

// Questions side by side: the wait ends once `enough` holds, without waiting out the silent one.
void AsksSideBySideUntilEnough() {
  std::printf("  an answer is enough, a silent server is not waited for\n");
  PrivateServer silent(Server::Silent, "vestora-side-silent");
  PrivateServer answers(Server::Answers, "vestora-side-answers");
  Conversation first(std::string("hi")), second(std::string("hi"));
  first.Add(silent.address());
  second.Add(answers.address());
  vestora::qt::Converse({&first, &second}, 60s, [&] { return second.answer().has_value(); });
  Check(!first.answer().has_value(), "the silent server was waited for");
  Check(second.answer() == Answer::Answered, std::string("answer ") + Name(second.answer()));
}

}  // namespace

int main() {
  const struct {
    const char* name;
    void (*run)();
  } tests[] = {{"AsksAtTheAddressesInTurn", AsksAtTheAddressesInTurn},
               {"LooksUpAHostNameInAChild", LooksUpAHostNameInAChild},
               {"AsksSideBySideUntilEnough", AsksSideBySideUntilEnough}};
  for (const auto& test : tests) {
    std::printf("%s\n", test.name);
    test.run();
  }
  std::printf(failures == 0 ? "PASS\n" : "%d check(s) failed\n", failures);
  return failures == 0 ? 0 : 1;
}
