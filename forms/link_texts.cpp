/*
 * Shortens an address for a tooltip by counting UTF-8 code points, never cutting inside one, and
 * finds an address's host by plain text search.
 */
#include "forms/link_texts.h"

#include <vector>

namespace vestora::forms {
namespace {

constexpr std::string_view kEllipsis = "…";

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string ElideMiddle(std::string_view address, std::size_t characters) {
  // Where each character starts, in bytes.
  std::vector<std::size_t> starts;
  starts.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (!IsContinuationByte(address[i])) starts.push_back(i);
  }
  if (starts.size() <= characters || characters < 3) return std::string(address);
  const std::size_t kept = characters - 1;  // the ellipsis takes one
  // For 120 characters, 119 are kept: 39 from the end and 80 from the start.
  const std::size_t tail = kept / 3;
  const std::size_t head = kept - tail;
  std::string elided(address.substr(0, starts[head]));
  elided += kEllipsis;
  elided += address.substr(starts[starts.size() - tail]);
  return elided;
}

std::string_view HostOf(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return {};
  const std::string_view rest = address.substr(scheme + 3);
  // With no slash, query or fragment after the host, find_first_of gives npos and the rest is kept
  // whole.
  return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace vestora::forms
