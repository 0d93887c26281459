// The variables the program sets in its own environment for the toolkit, and the environment as
// the user gave it, for the programs it starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vestora::qt {

// A variable's value; empty where it is unset.
std::string_view Environment(const char* name);

// Sets `name` to `value` for the toolkit, and keeps what it was before the program first changed
// it (nullopt: unset). Only while the program has one thread: before the toolkit, or anything
// else, starts one.
void SetForToolkit(const char* name, const std::string& value);

// Every variable the program has changed, once each, with its value as the user gave it
// (nullopt: unset), in the order first changed.
const std::vector<std::pair<std::string, std::optional<std::string>>>& ChangedForToolkit();

// Whether the program changed `name`, and then its value as the user gave it.
std::optional<std::optional<std::string>> AsTheUserGaveIt(const std::string& name);

// Forgets the record, leaving the environment as it is now (for tests).
void ForgetChangesForToolkit();

}  // namespace vestora::qt
