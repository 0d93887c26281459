// The accessibility bus, asked before the toolkit starts whether it answers. No toolkit header.
#pragma once

#include <chrono>

#include "forms/qt/socket_question.h"

namespace vestora::qt {

// Where the session's accessibility bus (org.a11y.Bus) is there but does not answer within
// `bound`, tells the toolkit that assistive technology is on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), so that it skips the two questions it would otherwise ask
// that bus while the program starts, each waiting 25 s for an answer. It then asks only for the
// bus's address, without waiting for it. Asks through the D-Bus library, which starts no thread.
// Call before the application object exists.
void AvoidSilentAccessibilityBus(std::chrono::milliseconds bound = kAnswerBound);

}  // namespace vestora::qt
