// The platform chosen from what the environment names and what the servers there do: X first,
// Wayland where only it answers, and the user's QT_QPA_PLATFORM list read in order as Qt reads it.
#include <QTest>

#include "display_stand_in.h"
#include "forms/qt/platform.h"
#include "scoped_variable.h"

using vestora::qt::Answer;
using vestora::testing::ScopedVariable;
using namespace vestora::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Answer)

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  // The choice, from what the environment names: X wins where it answers; Wayland where only it
  // does; where none does, one line naming both variables; a platform the user names stays.
  void choosesWhatAnswers_data() {
    QTest::addColumn<int>("x");        // -1: DISPLAY unset, else a Behaviour
    QTest::addColumn<int>("wayland");  // the same for WAYLAND_DISPLAY
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("failure");
    const int kUnset = -1;
    const int kAnswers = static_cast<int>(Behaviour::Answers);
    const int kSilent = static_cast<int>(Behaviour::Silent);
    const int kCloses = static_cast<int>(Behaviour::Closes);
    QTest::newRow("X answers") << kAnswers << kAnswers << ""
                               << "xcb"
                               << "";
    QTest::newRow("X silent, Wayland answers") << kSilent << kAnswers << ""
                                               << "wayland"
                                               << "";
    QTest::newRow("no DISPLAY, Wayland answers") << kUnset << kAnswers << ""
                                                 << "wayland"
                                                 << "";
    QTest::newRow("both silent")
        << kSilent << kSilent << ""
        << ""
        << "cannot open a display: DISPLAY \"%x\" gave no answer in 1 s, WAYLAND_DISPLAY "
           "\"%w\" gave no answer in 1 s";
    QTest::newRow("X silent, no WAYLAND_DISPLAY")
        << kSilent << kUnset << ""
        << ""
        << "cannot open a display: DISPLAY \"%x\" gave no answer in 1 s, WAYLAND_DISPLAY is not "
           "set";
    QTest::newRow("neither set") << kUnset << kUnset << ""
                                 << ""
                                 << "cannot open a display: DISPLAY is not set, WAYLAND_DISPLAY "
                                    "is not set";
    // The party not asked is silent: an answer from it would change nothing.
    QTest::newRow("xcb named, X silent")
        << kSilent << kSilent << "xcb"
        << ""
        << "cannot open a display: DISPLAY \"%x\" gave no answer in 1 s";
    QTest::newRow("xcb named, no DISPLAY") << kUnset << kSilent << "xcb"
                                           << ""
                                           << "cannot open a display: DISPLAY is not set";
    QTest::newRow("wayland named, Wayland answers") << kSilent << kAnswers << "wayland"
                                                    << ""
                                                    << "";
    // A named platform other than xcb or wayland leaves both platform and failure empty, whatever
    // the servers do.
    QTest::newRow("another platform named") << kSilent << kSilent << "offscreen"
                                            << ""
                                            << "";
    // The toolkit's lists, read in order; options after ":" go with their platform.
    QTest::newRow("wayland;xcb, only X answers") << kAnswers << kUnset << "wayland;xcb"
                                                 << "xcb"
                                                 << "";
    QTest::newRow("wayland;xcb, both answer") << kAnswers << kAnswers << "wayland;xcb"
                                              << ""
                                              << "";
    QTest::newRow("xcb;wayland, X silent") << kSilent << kAnswers << "xcb;wayland"
                                           << "wayland"
                                           << "";
    QTest::newRow("wayland:options;xcb:options, only X answers")
        << kAnswers << kSilent << "wayland:scale=2;xcb:nograb"
        << "xcb:nograb"
        << "";
    QTest::newRow("wayland-egl;xcb, Wayland answers") << kSilent << kAnswers << "wayland-egl;xcb"
                                                      << ""
                                                      << "";
    QTest::newRow("xcb;offscreen, X silent") << kSilent << kUnset << "xcb;offscreen"
                                             << "offscreen"
                                             << "";
    QTest::newRow("offscreen;xcb") << kSilent << kSilent << "offscreen;xcb"
                                   << ""
                                   << "";
    QTest::newRow("wayland;xcb, both silent")
        << kSilent << kSilent << "wayland;xcb"
        << ""
        << "cannot open a display: DISPLAY \"%x\" gave no answer in 1 s, WAYLAND_DISPLAY "
           "\"%w\" gave no answer in 1 s";
    // A server that takes the connection and hangs up is there: the toolkit says why.
    QTest::newRow("X hangs up, no WAYLAND_DISPLAY") << kCloses << kUnset << ""
                                                    << "xcb"
                                                    << "";
    // A server that accepts and hangs up counts as present: xcb is chosen when WAYLAND_DISPLAY is
    // unset, but an answering Wayland still wins over it.
    QTest::newRow("X hangs up, Wayland answers") << kCloses << kAnswers << ""
                                                 << "wayland"
                                                 << "";
  }

  void choosesWhatAnswers() {
    QFETCH(int, x);
    QFETCH(int, wayland);
    QFETCH(QString, named);
    QFETCH(QString, platform);
    QFETCH(QString, failure);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::optional<StandIn> xServer;
    std::optional<StandIn> compositor;
    if (x >= 0) xServer.emplace(static_cast<Behaviour>(x), Where::XAbstract, folder.path());
    if (wayland >= 0) {
      compositor.emplace(static_cast<Behaviour>(wayland), Where::Wayland, folder.path());
    }
    // The names live in locals declared before the ScopedVariable objects, so they are destroyed
    // after them and the c_str pointers stay valid while the variables are set.
    const std::string xName = xServer ? xServer->display() : "";
    const std::string waylandName = compositor ? compositor->display() : "";
    ScopedVariable display("DISPLAY", xServer ? xName.c_str() : nullptr);
    ScopedVariable waylandDisplay("WAYLAND_DISPLAY", compositor ? waylandName.c_str() : nullptr);
    // WAYLAND_SOCKET is unset in every row, so only the two variables the table controls are set.
    ScopedVariable waylandSocket("WAYLAND_SOCKET", nullptr);
    const QByteArray namedText = named.toUtf8();
    ScopedVariable qpa("QT_QPA_PLATFORM", named.isEmpty() ? nullptr : namedText.constData());
    // Descriptors are counted before the choice and again after Settle, so every socket
    // ChoosePlatform opens to probe a server must be closed again.
    const int before = OpenDescriptors();
    const vestora::qt::PlatformChoice choice = vestora::qt::ChoosePlatform(500ms);
    QCOMPARE(QString::fromStdString(choice.platform), platform);
    failure.replace(QStringLiteral("%x"), QString::fromStdString(xName));
    failure.replace(QStringLiteral("%w"), QString::fromStdString(waylandName));
    QCOMPARE(QString::fromStdString(choice.failure), failure);
    if (xServer) xServer->Settle();
    if (compositor) compositor->Settle();
    QCOMPARE(OpenDescriptors(), before);
  }
};

// A GUI-less main: the test only probes environment variables and sockets and opens no window.
QTEST_GUILESS_MAIN(PlatformTest)
#include "test_platform.moc"
