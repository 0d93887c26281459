// A child program with a deadline: started, read and ended within a bound, and never left behind
// as a zombie. No toolkit header.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vestora::qt {

// Waits for a child until the deadline, then kills it and waits a little more: a child that still
// does not end is left to the end of the program.
void Reap(pid_t child, std::chrono::steady_clock::time_point deadline);

// Starts a program as the D-Bus library starts dbus-launch: at `path`, else as `name` found in
// PATH; with `arguments` (the first its name), reading nothing, and reads what it writes until a
// NUL, for at most `bound`. Returns what it wrote before the NUL; nullopt where it cannot be
// started, closes its output first, writes more than `longest` bytes, or the bound passes. The
// child is ended and waited for in every case: killed once the bound has passed.
std::optional<std::string> AnswerBeforeNul(const std::string& path, const std::string& name,
                                           std::vector<std::string> arguments,
                                           std::chrono::milliseconds bound, std::size_t longest);

}  // namespace vestora::qt
