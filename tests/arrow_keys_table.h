// The cases of tests/arrow_keys.tsv: where the arrow keys, Home and End move the focus, one table
// for the tests of every backend. A target that includes this calls vestora_arrow_keys_table()
// (tests/arrow_keys.cmake).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vestora::testing {

struct ArrowKeyCase {
  std::string window;
  std::string start;
  std::string key;    // Left, Right, Up, Down, Home or End
  std::string focus;  // where the focus is after the key; the start where it stays

  bool Stays() const { return start == focus; }
  std::string Name() const { return window + " " + start + " " + key; }
};

inline constexpr std::string_view kArrowKeysTable =
#include "arrow_keys.tsv.inc"
    ;

// The table's rows, without its comments and its head line.
inline std::vector<ArrowKeyCase> ArrowKeyCases() {
  std::vector<ArrowKeyCase> cases;
  std::string_view text = kArrowKeysTable;
  bool head = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (std::exchange(head, false)) continue;
    std::vector<std::string> fields;
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;
         line.remove_prefix(tab + 1)) {
      fields.emplace_back(line.substr(0, tab));
    }
    fields.emplace_back(line);
    if (fields.size() != 4) throw std::logic_error("arrow_keys.tsv: not four fields: " + fields[0]);
    cases.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return cases;
}

}  // namespace vestora::testing
