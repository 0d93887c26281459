// The files embedded in the executable as Qt resources (assets/CMakeLists.txt), beside
// forms/win32/resources.h for the Windows program.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace vestora::qt {

inline const QString kIconPath = QStringLiteral(":/icon/vestora.ico");
inline const QString kTranslationPath = QStringLiteral(":/translations/qtbase_zh_CN.qm");
inline const QString kFontDirectory = QStringLiteral(":/fonts");

// The bytes of an embedded file, or empty when there is none.
QByteArray ReadResource(const QString& resourcePath);

// The bytes of an embedded file where they lie in the executable's mapped image, without a copy
// (the files are stored uncompressed), or empty when there is none. Valid while the program runs.
QByteArray ViewResource(const QString& resourcePath);

// Lets the system drop the resident pages of the read-only data of the executable that holds the
// bytes: unchanged since the file was mapped, they are read from it again when next touched.
// Reading a few bytes maps more pages than theirs: the kernel maps what it holds of the file
// around each page read (64 KiB, or all of a larger block of its cache), so only the whole
// segment is sure to let go of what reading them mapped. Bytes anywhere else (on the heap, in a
// writable or relocated segment, in a file mapped apart) are left alone, which would lose them.
void ReleaseResourcePages(const QByteArray& bytes);

// The resource path of a cell's picture, from its file name (see PictureFileName).
QString PicturePath(std::string_view fileName);

}  // namespace vestora::qt
