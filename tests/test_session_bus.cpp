// The session bus settled before the toolkit connects: its address read as libdbus reads it,
// stand-ins for dbus-launch that answer, hang or fail, buses that answer, are silent, or are
// started on demand; and the accessibility bus asked without a thread.
#include <QTest>

#include "display_stand_in.h"
#include "forms/qt/accessibility_bus.h"
#include "forms/qt/display_check.h"
#include "forms/qt/session_bus.h"
#include "forms/qt/toolkit_environment.h"
#include "scoped_variable.h"

using vestora::qt::Answer;
using vestora::testing::ScopedVariable;
using namespace vestora::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Answer)

namespace {

// What the stand-in for dbus-launch does, after writing its arguments and its process id.
enum class Launcher {
  None,            // there is no dbus-launch
  Answers,         // writes an address, then the two binary numbers, and ends
  AnswersStays,    // writes an address and never ends
  Silent,          // never writes nor ends
  FailsWithWords,  // writes an error line without a NUL and ends with status 1
};

// The session bus a test names.
enum class Bus {
  Real,            // a dbus-daemon of the test's own
  Silent,          // listens, and never accepts nor says a word
  NotListening,    // a socket bound there, and no one listening
  SilentOnDemand,  // silent, its socket held by a process named systemd, as a bus that the
                   // service manager starts on demand is while it starts
};

}  // namespace

class SessionBusTest : public QObject {
  Q_OBJECT

 private slots:
  // Where no bus is named and the D-Bus library would start dbus-launch, it is asked once within
  // the bound, where the library would start it first; what it answers is named, anything else
  // names the stand-in for no bus. It is never left running. Where a bus is named (an empty
  // address names none, as the library reads it) or found, where the library would start
  // nothing, or where the X server it would ask is not there, it is not asked.
  void settlesTheSessionBus_data() {
    QTest::addColumn<int>("launcher");
    QTest::addColumn<QString>("given");  // DBUS_SESSION_BUS_ADDRESS; "-" for unset
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("x");            // what the display step learned; -1: not asked
    QTest::addColumn<QString>("userBus");  // XDG_RUNTIME_DIR/bus: "socket", "link" to one, ""
    QTest::addColumn<bool>("installed");   // a dbus-launch where libdbus is installed
    QTest::addColumn<QString>("named");    // afterwards; "-" for unset
    QTest::addColumn<bool>("standsIn");
    QTest::addColumn<QString>("ran");  // which dbus-launch ran: "installed", "PATH", ""
    const int answers = static_cast<int>(Launcher::Answers);
    const int x = static_cast<int>(Answer::Answered);
    const QString stand = QStringLiteral("unix:path=/dev/null");
    const QString answer = QStringLiteral("unix:path=/tmp/dbus-stand-in,guid=0123abcd");
    QTest::newRow("dbus-launch answers")
        << answers << "-" << true << x << "" << false << answer << false << "PATH";
    QTest::newRow("dbus-launch answers and stays")
        << static_cast<int>(Launcher::AnswersStays) << "-" << true << x << "" << false << answer
        << false << "PATH";
    QTest::newRow("dbus-launch never answers") << static_cast<int>(Launcher::Silent) << "-" << true
                                               << x << "" << false << stand << true << "PATH";
    QTest::newRow("dbus-launch fails") << static_cast<int>(Launcher::FailsWithWords) << "-" << true
                                       << x << "" << false << stand << true << "PATH";
    QTest::newRow("no dbus-launch") << static_cast<int>(Launcher::None) << "-" << true << x << ""
                                    << false << stand << true << "";
    QTest::newRow("dbus-launch where libdbus is installed, before PATH")
        << answers << "-" << true << x << "" << true << answer << false << "installed";
    QTest::newRow("a bus named") << answers << "unix:path=/given" << true << x << "" << false
                                 << "unix:path=/given" << false << "";
    QTest::newRow("a bus named empty, read as none")
        << answers << "" << true << x << "" << false << answer << false << "PATH";
    QTest::newRow("the user's bus in the runtime folder")
        << answers << "-" << true << x << "socket" << false << "-" << false << "";
    QTest::newRow("a bus named empty, the user's bus in the runtime folder")
        << answers << "" << true << x << "socket" << false << "" << false << "";
    QTest::newRow("the runtime folder's bus a link to a socket, not taken")
        << answers << "-" << true << x << "link" << false << answer << false << "PATH";
    QTest::newRow("no DISPLAY") << answers << "-" << false << x << "" << false << "-" << false
                                << "";
    QTest::newRow("X silent") << answers << "-" << true << static_cast<int>(Answer::Silent) << ""
                              << false << stand << true << "";
    QTest::newRow("X hung up") << answers << "-" << true << static_cast<int>(Answer::HungUp) << ""
                               << false << stand << true << "";
    QTest::newRow("X not asked yet, nothing there")
        << answers << "-" << true << -1 << "" << false << stand << true << "";
  }

  void settlesTheSessionBus() {
    QFETCH(int, launcher);
    QFETCH(QString, given);
    QFETCH(bool, display);
    QFETCH(int, x);
    QFETCH(QString, userBus);
    QFETCH(bool, installed);
    QFETCH(QString, named);
    QFETCH(bool, standsIn);
    QFETCH(QString, ran);
    if (!ran.isEmpty() && !QFile::exists("/etc/machine-id") &&
        !QFile::exists("/var/lib/dbus/machine-id")) {
      QSKIP("this machine has no machine id: the D-Bus library starts no dbus-launch either");
    }
    vestora::qt::ForgetChangesForToolkit();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString called = folder.filePath("called"), pid = folder.filePath("pid");
    QVERIFY(QDir().mkpath(folder.filePath("installed")));
    const QString inPath = folder.filePath("dbus-launch");
    const QString atInstalled = folder.filePath("installed/dbus-launch");
    if (static_cast<Launcher>(launcher) != Launcher::None) {
      for (const QString& where : {inPath, atInstalled}) {
        if (where == atInstalled && !installed) continue;
        QFile script(where);
        QVERIFY(script.open(QIODevice::WriteOnly));
        QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >>'" + called.toUtf8() +
                          "'\necho $$ >'" + pid.toUtf8() + "'\n";
        const QByteArray address = "printf 'unix:path=/tmp/dbus-stand-in,guid=0123abcd\\0'\n";
        switch (static_cast<Launcher>(launcher)) {
          case Launcher::Answers:
            text += address + "printf '\\1\\0\\0\\0\\2\\0\\0\\0\\0\\0\\0\\0'\n";
            break;
          case Launcher::AnswersStays:
            text += address + "exec /bin/sleep 600\n";
            break;
          case Launcher::Silent:
            text += "exec /bin/sleep 600\n";
            break;
          default:
            text += "echo 'Autolaunch error: X11 initialization failed.'\nexit 1\n";
        }
        script.write(text);
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
      }
    }
    int listener = -1;
    if (!userBus.isEmpty()) {
      listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const QByteArray path = folder.filePath(userBus == "link" ? "elsewhere" : "bus").toUtf8();
      std::memcpy(address.sun_path, path.constData(), path.size());
      QVERIFY(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
      if (userBus == "link")
        QVERIFY(QFile::link(folder.filePath("elsewhere"), folder.filePath("bus")));
    }
    const QByteArray folderPath = folder.path().toUtf8(), givenText = given.toUtf8();
    ScopedVariable path("PATH", folderPath.constData());
    ScopedVariable runtime("XDG_RUNTIME_DIR", folderPath.constData());
    ScopedVariable displayName("DISPLAY", display ? ":59001" : nullptr);
    ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", given == "-" ? nullptr : givenText.constData());
    const int before = OpenDescriptors();
    vestora::qt::SettleSessionBus(
        kShortBound, x < 0 ? std::nullopt : std::optional<Answer>(static_cast<Answer>(x)),
        atInstalled.toStdString());
    const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    QCOMPARE(after == nullptr ? QStringLiteral("-") : QString::fromUtf8(after), named);
    QCOMPARE(vestora::qt::SessionBusStandsIn(), standsIn);
    QCOMPARE(OpenDescriptors(), before);
    // What the user gave is kept for the programs started for them.
    if (named != given) {
      const auto asGiven = vestora::qt::AsTheUserGaveIt("DBUS_SESSION_BUS_ADDRESS");
      QVERIFY(asGiven.has_value());
      QCOMPARE(*asGiven ? QString::fromStdString(**asGiven) : QStringLiteral("-"), given);
    }
    if (listener >= 0) close(listener);
    const QString calls = QString::fromStdString(ReadAll(called));
    if (ran.isEmpty()) {
      QCOMPARE(calls, QString());
      return;
    }
    const QString program = ran == "installed" ? atInstalled : inPath;
    QCOMPARE(calls.count('\n'), 1);
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(program) +
                                " --autolaunch [0-9a-f]{32} --binary-syntax --close-stderr\n$")
                 .match(calls)
                 .hasMatch(),
             qPrintable(calls));
    // Ended and waited for: not even a zombie is left.
    const pid_t launched = std::stoi(ReadAll(pid));
    QCOMPARE(kill(launched, 0), -1);
    QCOMPARE(errno, ESRCH);
  }

  // A bus named, or the runtime folder's, is asked within the bound whether it answers: one that
  // takes the connection and says nothing is replaced by the stand-in for none, and programs
  // started for the user still get what they were given. A real bus, or none there, is left.
  void asksTheNamedBusWithinTheBound_data() {
    QTest::addColumn<int>("bus");
    // How DBUS_SESSION_BUS_ADDRESS names it: "%e" for its socket's path escaped as libdbus
    // escapes it, "%E" with every byte escaped; "-": unset, the runtime folder's bus.
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("standsIn");
    const int real = static_cast<int>(Bus::Real), silent = static_cast<int>(Bus::Silent);
    QTest::newRow("a real bus") << real << "unix:path=%e" << false;
    QTest::newRow("a real bus in the runtime folder") << real << "-" << false;
    QTest::newRow("silent") << silent << "unix:path=%e" << true;
    QTest::newRow("silent, with its guid") << silent << "unix:path=%e,guid=0123abcd" << true;
    QTest::newRow("silent, every byte escaped") << silent << "unix:path=%E" << true;
    QTest::newRow("silent, abstract") << silent << "unix:abstract=%a,guid=0123abcd" << true;
    QTest::newRow("silent, in the runtime folder") << silent << "-" << true;
    QTest::newRow("not listening")
        << static_cast<int>(Bus::NotListening) << "unix:path=%e" << false;
    QTest::newRow("silent while started on demand, only slow")
        << static_cast<int>(Bus::SilentOnDemand) << "unix:path=%e" << false;
    QTest::newRow("silent while started on demand, in the runtime folder")
        << static_cast<int>(Bus::SilentOnDemand) << "-" << false;
  }

  void asksTheNamedBusWithinTheBound() {
    QFETCH(int, bus);
    QFETCH(QString, named);
    QFETCH(bool, standsIn);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    vestora::qt::ForgetChangesForToolkit();
    // A space and a % in the folder's name, which the address writes as %20 and %25.
    const QString runtimeFolder = folder.filePath("run time %41");
    QVERIFY(QDir().mkpath(runtimeFolder));
    const std::string path = (runtimeFolder + "/bus").toStdString();
    const std::string abstract = "vestora-test-bus-" + std::to_string(getpid());
    const bool isAbstract = named.contains("%a");
    QString escaped = QString::fromStdString(path);
    escaped.replace("%", "%25").replace(" ", "%20");
    QProcess daemon;
    int listener = -1;
    if (static_cast<Bus>(bus) == Bus::Real) {
      daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address",
                                   "--address=unix:path=" + escaped});
      if (!daemon.waitForStarted(10000)) QSKIP("dbus-daemon cannot be started here");
      QVERIFY(daemon.waitForReadyRead(10000));
    } else if (static_cast<Bus>(bus) == Bus::SilentOnDemand) {
      // Python under the name systemd, listening and never accepting.
      QVERIFY(QFile::link("/usr/bin/python3", folder.filePath("systemd")));
      daemon.start(folder.filePath("systemd"), {"-c",
                                                "import socket, sys, time\n"
                                                "s = socket.socket(socket.AF_UNIX)\n"
                                                "s.bind(sys.argv[1])\n"
                                                "s.listen(4)\n"
                                                "print('ready', flush=True)\n"
                                                "time.sleep(600)\n",
                                                QString::fromStdString(path)});
      QVERIFY(daemon.waitForStarted(10000));
      QVERIFY(daemon.waitForReadyRead(10000));
    } else {
      listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string& name = isAbstract ? abstract : path;
      std::memcpy(address.sun_path + (isAbstract ? 1 : 0), name.data(), name.size());
      const auto length =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (isAbstract ? 1 : 0) +
                                 name.size() + (isAbstract ? 0 : 1));
      QVERIFY(bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0);
      if (static_cast<Bus>(bus) == Bus::Silent) QVERIFY(listen(listener, 4) == 0);
    }
    QString everyByte;
    for (const char c : path) {
      everyByte += QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0'));
    }
    named.replace("%e", escaped)
        .replace("%E", everyByte)
        .replace("%a", QString::fromStdString(abstract));
    const QByteArray namedText = named.toUtf8(), runtime = runtimeFolder.toUtf8();
    ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS",
                            named == "-" ? nullptr : namedText.constData());
    ScopedVariable runtimeDirectory("XDG_RUNTIME_DIR", runtime.constData());
    const int before = OpenDescriptors();
    vestora::qt::SettleSessionBus(kShortBound);
    QCOMPARE(OpenDescriptors(), before);
    QCOMPARE(vestora::qt::SessionBusStandsIn(), standsIn);
    const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    QCOMPARE(after == nullptr ? QStringLiteral("-") : QString::fromUtf8(after),
             standsIn ? QStringLiteral("unix:path=/dev/null") : named);
    const auto given = vestora::qt::AsTheUserGaveIt("DBUS_SESSION_BUS_ADDRESS");
    QCOMPARE(given.has_value(), standsIn);
    if (given) QCOMPARE(*given ? QString::fromStdString(**given) : QStringLiteral("-"), named);
    if (listener >= 0) close(listener);
    daemon.kill();
    daemon.waitForFinished(10000);
  }

  // The steps before the toolkit leave no thread behind them, so that the environment may still
  // change after them: a host name's lookup, which may outlive its bound, runs in a child that is
  // ended; the accessibility bus is asked through the D-Bus library, which starts none.
  void startsNoThread_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("a host name looked up") << "lookup";
    QTest::newRow("the accessibility bus asked") << "accessibility";
  }

  void startsNoThread() {
    QFETCH(QString, step);
    QProcess daemon;
    std::optional<ScopedVariable> bus;
    QByteArray address;
    if (step == "accessibility") {
      daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
      if (!daemon.waitForStarted(10000)) QSKIP("dbus-daemon cannot be started here");
      QVERIFY(daemon.waitForReadyRead(10000));
      address = daemon.readLine().trimmed();
      bus.emplace("DBUS_SESSION_BUS_ADDRESS", address.constData());
    }
    ScopedVariable alwaysOn("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", nullptr);
    const int before = Threads();
    if (step == "lookup") {
      const Answer answer = vestora::qt::AskXServer("no-such-host.invalid:0", kShortBound);
      QVERIFY(answer == Answer::Refused || answer == Answer::Silent);
    } else {
      vestora::qt::AvoidSilentAccessibilityBus(kShortBound);
    }
    QCOMPARE(Threads(), before);
    daemon.kill();
    daemon.waitForFinished(10000);
  }
};

QTEST_GUILESS_MAIN(SessionBusTest)
#include "test_session_bus.moc"
