// Where the arrow keys, Home and End move the focus: by the places the user sees, over the
// rectangles of a form's description, the same for every backend.
//
// The controls that take the focus are walked in groups: the push buttons of one frame (or of the
// window, outside any frame), and apart from them the picture boxes of one frame. An arrow moves
// to the nearest control of the start's group ahead in its direction; at the group's edge it
// stops, as the grid of WAI-ARIA's authoring practices does: a wrap would land on the far side
// without a word to a screen reader's user that it wrapped. Home and End move to the group's
// first and last control in focus order. An arrow never leaves a frame: Tab does, and the
// frame's caption is read as Tab enters it.
#pragma once

#include <optional>
#include <string_view>

#include "forms/runtime.h"

namespace vestora::forms {

enum class GridKey { Left, Right, Up, Down, Home, End };

// The key's name as the tests' tables write it ("Left", "Home"...), or none.
std::optional<GridKey> GridKeyNamed(std::string_view name);

// The control the focus moves to from the control named `from` on the key, or null where the
// focus stays: at the edge, on Home at the first control or End at the last, and from a control
// that is not in the form or does not take the focus.
const ControlDescription* GridTarget(const FormDescription& form, std::string_view from,
                                     GridKey key);

}  // namespace vestora::forms
