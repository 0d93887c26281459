/*
 * Runs a child program under a deadline and takes what it writes up to a NUL. AnswerBeforeNul
 * spawns it with stdin from /dev/null and stdout into a pipe, then reads until a NUL, end of
 * output, too much text or the deadline. It then hands the child to Reap, which polls waitpid and
 * kills the child once its deadline passes.
 */
#include "forms/qt/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vestora::qt {
namespace {

using Clock = std::chrono::steady_clock;

// How long a child with nothing left to do (it has answered, or was killed) is given to end.
constexpr std::chrono::milliseconds kEndingGrace{100};

}  // namespace

// Polls without blocking; EINTR retries, and any other waitpid error returns at once.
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
    // A poll on no descriptors is a 2 ms sleep between checks.
    poll(nullptr, 0, 2);
  }
}

std::optional<std::string> AnswerBeforeNul(const std::string& path, const std::string& name,
                                           std::vector<std::string> arguments,
                                           std::chrono::milliseconds bound, std::size_t longest) {
  const Clock::time_point deadline = Clock::now() + bound;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // The PATH search by name is tried only when spawning at path fails.
  const bool started =
      posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ) == 0 ||
      posix_spawnp(&child, name.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close, or read never sees end of output once the child closes its
  // own.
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
    // Checked before appending, so the text can pass longest by one read of up to 256 bytes.
    if (got <= 0 || written.size() > longest) break;
    written.append(part, static_cast<std::size_t>(got));
    ended = written.find('\0') != std::string::npos;
  }
  close(output[0]);
  // After an answer the child gets at most 100 ms, never past the deadline: with a 500 ms bound
  // and an answer at 50 ms, Reap waits until 150 ms.
  if (started) Reap(child, ended ? std::min(deadline, Clock::now() + kEndingGrace) : deadline);
  if (!ended) return std::nullopt;
  written.resize(written.find('\0'));
  return written;
}

}  // namespace vestora::qt
