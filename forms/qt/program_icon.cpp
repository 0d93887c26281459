#include "forms/qt/program_icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <utility>

#include "forms/qt/program_image.h"
#include "forms/qt/resources.h"

namespace vestora::qt {
namespace {

// The original colour depth the icon reader notes on each image of an icon file.
int OriginalDepth(const QImage& image) {
  const QString depth = image.text(QStringLiteral("_q_icoOrigDepth"));
  return depth.isEmpty() ? 32 : depth.toInt();
}

// The images of the program's icon file that a window shows at DEVICE_PIXEL_RATIO, chosen as QIcon
// chooses them from an icon file: of each size the image of the deepest original colours, sizes in
// the order they first appear. The sizes are read from the file's directory, and larger images are
// not decoded.
QList<QImage> ReadIconImages(qreal devicePixelRatio) {
  QImageReader reader(kIconPath);
  QList<QSize> sizes;
  for (int number = 0; reader.jumpToImage(number); ++number) sizes.append(reader.size());
  const int largest = LargestWindowIconSize(sizes, devicePixelRatio);
  QList<QImage> images;
  for (int number = 0; number < sizes.size(); ++number) {
    if (sizes[number].width() > largest || !reader.jumpToImage(number)) continue;
    const QImage image = reader.read();
    if (!image.size().isValid()) continue;
    const auto same = std::ranges::find(images, image.size(), &QImage::size);
    if (same == images.end()) {
      images.append(image);
    } else if (OriginalDepth(image) > OriginalDepth(*same)) {
      *same = image;
    }
  }
  // The file is read once: its pages are set apart from the fonts' beside them, and the next
  // letting go of the executable's pages (a picture's) drops them for good.
  const QByteArray file = ViewResource(kIconPath);
  ReadAtRandom(file.constData(), file.constData() + file.size());
  return images;
}

// The highest device pixel ratio of the screens.
qreal DevicePixelRatio() {
  return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

std::future<QList<QImage>>& IconReader() {
  static std::future<QList<QImage>> reader;
  return reader;
}

}  // namespace

int LargestWindowIconSize(const QList<QSize>& fileSizes, qreal devicePixelRatio) {
  const int wanted = static_cast<int>(std::ceil(kLargestWindowIcon * devicePixelRatio));
  int largest = 0;
  int enough = 0;  // the smallest size of at least WANTED
  for (const QSize& size : fileSizes) {
    largest = std::max(largest, size.width());
    if (size.width() >= wanted && (enough == 0 || size.width() < enough)) enough = size.width();
  }
  return enough != 0 ? enough : largest;
}

bool ProgramIconReady() {
  static bool ready = false;
  if (!ready) {
    const std::future<QList<QImage>>& reader = IconReader();
    ready =
        !reader.valid() || reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  return ready;
}

void BeginReadingProgramIcon() {
  static bool begun = false;
  if (std::exchange(begun, true)) return;
  IconReader() = std::async(std::launch::async, ReadIconImages, DevicePixelRatio());
  // The reader must be done before the toolkit goes, plugins and all.
  qAddPostRoutine([] {
    if (IconReader().valid()) IconReader().wait();
  });
}

const QIcon& ProgramIcon() {
  static const QIcon icon = [] {
    std::future<QList<QImage>>& reader = IconReader();
    QIcon made;
    for (const QImage& image : reader.valid() ? reader.get() : ReadIconImages(DevicePixelRatio())) {
      made.addPixmap(QPixmap::fromImage(image));
    }
    return made;
  }();
  return icon;
}

}  // namespace vestora::qt
