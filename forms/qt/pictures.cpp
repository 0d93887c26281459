#include "forms/qt/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QResource>
#include <map>

#include "forms/failure_texts.h"
#include "forms/qt/heap_trim.h"
#include "forms/qt/program_image.h"
#include "forms/qt/resources.h"
#include "forms/runtime.h"

namespace vestora::qt {

namespace {

QByteArray FormatOf(const std::string& fileName) {
  const std::string suffix = fileName.substr(fileName.find_last_of('.') + 1);
  if (suffix == "jpg" || suffix == "jpeg") return QByteArrayLiteral("jpeg");
  if (suffix == "gif") return QByteArrayLiteral("gif");
  return {};
}

// Hands `read` a reader over the bytes, which takes the picture as it is stored.
template <typename Read>
auto WithReader(const QByteArray& encoded, const QByteArray& format, Read read) {
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  return read(reader);
}

}  // namespace

QImage DecodePicture(const EncodedPicture& picture) {
  const QByteArray copy = picture.inExecutable ? CopyFromProgramFile(picture.bytes) : QByteArray();
  QImage image = DecodePicture(copy.isEmpty() ? picture.bytes : copy, picture.format);
  if (picture.inExecutable && copy.isEmpty()) ReleaseProgramPages(picture.bytes);
  // The pixels are dropped once drawn, and with them the decoder's own buffers.
  TrimHeapWhenIdle();
  return image;
}

QImage DecodePicture(const QByteArray& encoded, const QByteArray& format) {
  return WithReader(encoded, format, [](QImageReader& reader) {
    // Of an animated GIF only the first frame is read: the pictures stand still.
    QImage image = reader.read();
    if (image.isNull()) return image;
    return image.convertToFormat(QImage::Format_RGB32);
  });
}

std::optional<QSize> DecodableSize(const QByteArray& encoded, const QByteArray& format) {
  return WithReader(encoded, format, [](QImageReader& reader) -> std::optional<QSize> {
    if (!reader.canRead()) return std::nullopt;
    const QSize size = reader.size();
    if (size.isEmpty()) return std::nullopt;
    return size;
  });
}

EncodedPicture FindPicture(const std::string& fileName) {
  // Only what was found is kept: a picture that could not be found or read fails every time.
  static std::map<std::string, EncodedPicture, std::less<>> found;
  if (const auto known = found.find(fileName); known != found.end()) return known->second;
  const QString path = PicturePath(fileName);
  QByteArray encoded = ViewResource(path);
  if (encoded.isEmpty()) {
    throw forms::Failure(forms::NoSuchPicture(fileName));
  }
  QByteArray format = FormatOf(fileName);
  const std::optional<QSize> size = DecodableSize(encoded, format);
  if (!size) throw forms::Failure(forms::UndecodablePicture(fileName));
  // Stored as they are, the bytes are a view of the executable's own, not a copy.
  const bool inExecutable =
      encoded.constData() == reinterpret_cast<const char*>(QResource(path).data());
  if (inExecutable) {
    // The pictures lie side by side in the executable: the span of those found so far is read
    // at random, and the reading of its neighbours maps none of it.
    static const char* first = nullptr;
    static const char* end = nullptr;
    const char* const begin = encoded.constData();
    if (first == nullptr || begin < first) first = begin;
    if (end == nullptr || begin + encoded.size() > end) end = begin + encoded.size();
    ReadAtRandom(first, end);
    ReleaseProgramPages(encoded);
  }
  return found
      .emplace(fileName, EncodedPicture{std::move(encoded), *size, std::move(format), inExecutable})
      .first->second;
}

}  // namespace vestora::qt
