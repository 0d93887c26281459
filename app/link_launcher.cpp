/*
 * Launch and LinkAddress each build the link's command line, one to start the program, the other
 * to read back the address it opens.
 */
#include "app/link_launcher.h"

#include <array>
#include <string_view>
#include <utility>

#include "catalog/constants.h"
#include "catalog/link_commands.h"
#include "forms/command_line.h"

namespace vestora::app {

// Only outfit page links start with a normal window; any other kind starts minimized.
forms::LaunchStyle StyleFor(LinkKind kind) {
  return kind == LinkKind::OutfitPageLink ? forms::LaunchStyle::NormalFocus
                                          : forms::LaunchStyle::MinimizedFocus;
}

void Launch(const ItemLink& link, forms::Runtime& runtime) {
  runtime.StartProgram(BuildCommandLine(link), StyleFor(link.kind));
}

std::string LinkAddress(const ItemLink& link) {
  constexpr std::array<std::string_view, 2> kPrograms = {kShellProgram, kBrowserProgram};
  forms::SplitCommand command = forms::SplitWindowsCommandLine(BuildCommandLine(link), kPrograms);
  // Zero or several arguments give no address.
  if (command.arguments.size() != 1) return {};
  return std::move(command.arguments.front());
}

}  // namespace vestora::app
