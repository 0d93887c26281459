// A drop target of the tests' own: a window that takes any drop, as a chat window takes a dragged
// link, and writes each format it was offered into a file of the folder given, named by the
// format with '/' as '_', and their list into "formats". It stays open for the next drop; the file
// "drops" counts them.
//   vestora-e2e-drop-target FOLDER
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>

namespace {

class DropTarget final : public QWidget {
 public:
  explicit DropTarget(QString folder) : folder_(std::move(folder)) {
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Vestora drop target"));
    resize(240, 200);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override {
    const QMimeData* data = event->mimeData();
    for (const QString& format : data->formats()) {
      QFile file(QDir(folder_).filePath(QString(format).replace('/', '_')));
      if (file.open(QIODevice::WriteOnly)) file.write(data->data(format));
    }
    QFile list(QDir(folder_).filePath(QStringLiteral("formats")));
    if (list.open(QIODevice::WriteOnly)) list.write(data->formats().join('\n').toUtf8() + '\n');
    event->acceptProposedAction();
    ++drops_;
    QFile count(QDir(folder_).filePath(QStringLiteral("drops")));
    if (count.open(QIODevice::WriteOnly)) count.write(QByteArray::number(drops_) + '\n');
  }

 private:
  QString folder_;
  int drops_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) return 2;
  DropTarget target(QString::fromLocal8Bit(argv[1]));
  target.show();
  return QApplication::exec();
}
