#include "forms/grid_navigation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace vestora::forms {
namespace {

bool TakesFocus(const ControlDescription& control) {
  return control.kind == ControlKind::PictureBox || control.kind == ControlKind::PushButton;
}

bool SameGroup(const ControlDescription& a, const ControlDescription& b) {
  return a.kind == b.kind && a.parent == b.parent;
}

// A span on one axis: [from, to).
struct Span {
  int from;
  int to;
};

bool Overlap(Span a, Span b) {
  return a.from < b.to && b.from < a.to;
}

// The rectangle seen along the key's direction: `along` runs the way the key points, `across` at
// right angles to it. Centres are doubled, to stay whole numbers.
struct Seen {
  Span along;
  Span across;
  int centreAlong;
  int centreAcross;
};

Seen SeenFor(const TwipRect& rect, GridKey key) {
  const Span x{rect.left, rect.Right()};
  const Span y{rect.top, rect.Bottom()};
  const bool vertical = key == GridKey::Up || key == GridKey::Down;
  const int sign = key == GridKey::Left || key == GridKey::Up ? -1 : 1;
  const Span along = vertical ? y : x;
  const Span across = vertical ? x : y;
  return {along, across, sign * (along.from + along.to), across.from + across.to};
}

}  // namespace

std::optional<GridKey> GridKeyNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, GridKey>, 6> kNames = {{
      {"Left", GridKey::Left},
      {"Right", GridKey::Right},
      {"Up", GridKey::Up},
      {"Down", GridKey::Down},
      {"Home", GridKey::Home},
      {"End", GridKey::End},
  }};
  for (const auto& [named, key] : kNames) {
    if (named == name) return key;
  }
  return std::nullopt;
}

const ControlDescription* GridTarget(const FormDescription& form, std::string_view from,
                                     GridKey key) {
  const auto start = std::ranges::find(form.controls, from, &ControlDescription::name);
  if (start == form.controls.end() || !TakesFocus(*start)) return nullptr;

  if (key == GridKey::Home || key == GridKey::End) {
    const ControlDescription* found = nullptr;
    for (const ControlDescription& control : form.controls) {
      if (!SameGroup(control, *start)) continue;
      if (found == nullptr ||
          (key == GridKey::Home ? control.focusPosition < found->focusPosition
                                : control.focusPosition > found->focusPosition)) {
        found = &control;
      }
    }
    return found == &*start ? nullptr : found;
  }

  // Ahead: the centre lies beyond the start's in the key's direction, and either the control
  // shares the start's band (its row for Left and Right, its column for Up and Down) or it lies
  // in the quarter of the plane the key points into. Nearest: in the band before outside it, then
  // by the distance along the key's direction, then across it, then by focus order.
  const Seen here = SeenFor(start->rect, key);
  const ControlDescription* best = nullptr;
  std::tuple<bool, int, int, int> bestScore;
  for (const ControlDescription& control : form.controls) {
    if (&control == &*start || !SameGroup(control, *start)) continue;
    const Seen there = SeenFor(control.rect, key);
    const int along = there.centreAlong - here.centreAlong;
    const int across = std::abs(there.centreAcross - here.centreAcross);
    if (along <= 0) continue;
    const bool inBand = Overlap(there.across, here.across);
    if (!inBand && across > along) continue;
    const std::tuple score{!inBand, along, across, control.focusPosition};
    if (best == nullptr || score < bestScore) {
      best = &control;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace vestora::forms
