// The running program's own file and its mapped image: where the read-only data that holds some
// bytes lies, in memory and in the file, and what the system is told of its pages. The embedded
// files (forms/qt/resources.h) lie there, so their bytes are read and let go through it.
#pragma once

#include <QByteArray>

namespace vestora::qt {

// Lets the system drop the resident pages of the read-only data of the executable that holds the
// bytes: unchanged since the file was mapped, they are read from it again when next touched.
// Reading a few bytes maps more pages than theirs: the kernel maps what it holds of the file
// around each page read (64 KiB, or all of a larger block of its cache), so only the whole
// segment is sure to let go of what reading them mapped. Bytes anywhere else (on the heap, in a
// writable or relocated segment, in a file mapped apart) are left alone, which would lose them.
void ReleaseProgramPages(const QByteArray& bytes);

// The same bytes as a view into the running program's read-only data, read from its file into
// memory of their own, without touching the pages of the view: reading them through the view
// maps them, and a whole block of the system's cache of the file with them. Empty when the bytes
// lie anywhere else or the file cannot be read; the view is then what there is to read.
QByteArray CopyFromProgramFile(const QByteArray& bytes);

// Tells the system that the pages of the executable's read-only data that lie wholly in
// [first, end) are read at random, a few bytes at a time: it reads no more of the file than each
// touch needs, and the pages become a mapping of their own. The system maps all it holds of a
// block of its cache at a touch, within the mapping touched, so reading the data around them
// (strings, the fonts) no longer maps them with it. Pages anywhere else are left as they are.
void ReadAtRandom(const void* first, const void* end);

}  // namespace vestora::qt
