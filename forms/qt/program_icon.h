// The program's window icon, read from its embedded icon file on a thread of its own so that the
// first window does not wait for it.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

namespace vestora::qt {

// The largest icon a window shows at a device pixel ratio of one: window switchers show 48 pixels,
// title bars and task bars less. The icon file's 256-pixel image is the file manager's and the
// launcher's (they take it from the icon theme); in every window it would cost a quarter of a MiB,
// and as much again each time a window hands its icons to the window system.
inline constexpr int kLargestWindowIcon = 48;

// The largest of the icon file's sizes (FILE_SIZES) that a window takes at DEVICE_PIXEL_RATIO: the
// smallest of at least kLargestWindowIcon device pixels, or the file's largest when none is.
int LargestWindowIconSize(const QList<QSize>& fileSizes, qreal devicePixelRatio);

// Starts decoding the program's icon on a thread of its own. Call once the application object
// exists; later calls do nothing.
void BeginReadingProgramIcon();

// Whether the icon has been read (or is not being read on a thread at all).
bool ProgramIconReady();

// The program's window icon: the images of its icon file up to LargestWindowIconSize for the
// screens at hand, as QIcon would load them from the file.
const QIcon& ProgramIcon();

}  // namespace vestora::qt
