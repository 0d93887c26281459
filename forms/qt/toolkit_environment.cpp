/*
 * Keeps one process-wide record of the variables changed for the toolkit, each with its value from
 * before its first change. SetForToolkit appends to it, the readers return it, and
 * ForgetChangesForToolkit empties it.
 */
#include "forms/qt/toolkit_environment.h"

#include <algorithm>
#include <cstdlib>

namespace vestora::qt {
namespace {

std::vector<std::pair<std::string, std::optional<std::string>>>& Record() {
  static std::vector<std::pair<std::string, std::optional<std::string>>> record;
  return record;
}

}  // namespace

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

void SetForToolkit(const char* name, const std::string& value) {
  // Only a name's first change is recorded. Setting A twice, from unset, still records A as unset.
  if (!AsTheUserGaveIt(name)) {
    const char* before = std::getenv(name);
    Record().emplace_back(name,
                          before == nullptr ? std::nullopt : std::optional<std::string>(before));
  }
  setenv(name, value.c_str(), 1);
}

const std::vector<std::pair<std::string, std::optional<std::string>>>& ChangedForToolkit() {
  return Record();
}

std::optional<std::optional<std::string>> AsTheUserGaveIt(const std::string& name) {
  const auto& record = Record();
  const auto found =
      std::ranges::find_if(record, [&](const auto& entry) { return entry.first == name; });
  // Outer nullopt: never changed. Inner nullopt: the user had it unset.
  if (found == record.end()) return std::nullopt;
  return found->second;
}

void ForgetChangesForToolkit() {
  Record().clear();
}

}  // namespace vestora::qt
