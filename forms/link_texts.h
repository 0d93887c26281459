// What the backends show and offer for a control that is a link, in no toolkit's terms: the
// context menu's two entries, the address as a tooltip shows it, and the short words a screen
// reader hears about where the link goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vestora::forms {

// The context menu of a link, with the access keys Chinese desktops give these entries.
inline constexpr std::string_view kOpenLinkEntry = "打开链接(&O)";
inline constexpr std::string_view kCopyLinkEntry = "复制链接地址(&L)";

// The most characters a tooltip shows of an address: the item pages' addresses fit whole, an
// outfit page's (801 to 949 characters) keeps its host and path and its end.
inline constexpr std::size_t kLinkTipCharacters = 120;

// The address in at most `characters` characters (UTF-8 code points): whole where it fits, or
// else its beginning and its end with "…" in the middle, the beginning the longer part so that
// the host and path show.
std::string ElideMiddle(std::string_view address, std::size_t characters = kLinkTipCharacters);

// The host of an address ("http://host/path" gives "host"); empty where there is none.
std::string_view HostOf(std::string_view address);

}  // namespace vestora::forms
