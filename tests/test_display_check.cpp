// Asking display servers whether they answer, before the toolkit connects: stand-in servers on
// private sockets that answer, take the connection and say nothing, or close it, and X servers
// that let in only the cookie of the user's Xauthority, as ssh's X11 forwarding does. DISPLAY is
// read as libxcb reads it. Every question ends within its bound and leaves no descriptor open.
#include <QTest>

#include "display_stand_in.h"
#include "forms/qt/display_check.h"
#include "scoped_variable.h"

using vestora::qt::Answer;
using vestora::testing::ScopedVariable;
using namespace vestora::testing;
using namespace std::chrono_literals;

// Registers Answer with Qt's meta-type system, so the data tables can have an Answer column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Answer)

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
 private slots:
  // Builds three places times four behaviours, twelve rows, each named "place behaviour"; for
  // example "Wayland socket never answers" expects Answer::Silent. Where and Behaviour travel as
  // int columns and are cast back in the test.
  void asksEachServerWithinTheBound_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<Answer>("expected");
    const std::pair<Where, const char*> places[] = {{Where::XAbstract, "X abstract socket"},
                                                    {Where::XTcp, "X over TCP"},
                                                    {Where::Wayland, "Wayland socket"}};
    const std::tuple<Behaviour, const char*, Answer> behaviours[] = {
        {Behaviour::Answers, "answers", Answer::Answered},
        {Behaviour::AnswersLate, "answers within the bound", Answer::Answered},
        {Behaviour::Silent, "never answers", Answer::Silent},
        {Behaviour::Closes, "closes unread, and is there", Answer::HungUp}};
    // The structured bindings pull the enum and its label from each pair or tuple, so the label
    // only names the row.
    for (const auto& [where, place] : places) {
      for (const auto& [behaviour, what, expected] : behaviours) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(place, what)))
            << static_cast<int>(where) << static_cast<int>(behaviour) << expected;
      }
    }
  }

  void asksEachServerWithinTheBound() {
    QFETCH(int, where);
    QFETCH(int, behaviour);
    QFETCH(Answer, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    StandIn server(static_cast<Behaviour>(behaviour), static_cast<Where>(where), folder.path());
    const int before = OpenDescriptors();
    // Only the late answerer gets 2000 ms, so its answer still falls inside the bound. The others
    // get kShortBound, so a silent server must end the question at that shorter bound.
    const auto bound = behaviour == static_cast<int>(Behaviour::AnswersLate) ? 2000ms : kShortBound;
    const Answer answer = static_cast<Where>(where) == Where::Wayland
                              ? vestora::qt::AskWaylandCompositor(server.display(), "", bound)
                              : vestora::qt::AskXServer(server.display(), bound);
    QCOMPARE(answer, expected);
    server.Settle();
    // Any socket the question failed to close would raise this count above the one taken before
    // it.
    QCOMPARE(OpenDescriptors(), before);
  }

  // DISPLAY as libxcb reads it (its own parser), and the server reached where libxcb would
  // connect: a local display's sockets, then TCP on the local host; a host's TCP port.
  void readsDisplayAsLibxcbDoes_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("spelling");  // %n: the stand-in's display number
    QTest::addColumn<Answer>("expected");
    const int local = static_cast<int>(Where::XAbstract), tcp = static_cast<int>(Where::XTcp);
    QTest::newRow(":N") << local << ":%n" << Answer::Answered;
    QTest::newRow(":0N, a leading zero") << local << ":0%n" << Answer::Answered;
    QTest::newRow(":N.0, a screen") << local << ":%n.0" << Answer::Answered;
    QTest::newRow("unix:N") << local << "unix:%n" << Answer::Answered;
    QTest::newRow("unix/:N") << local << "unix/:%n" << Answer::Answered;
    // A screen part that is not a number, or text after the display number, makes the whole name
    // invalid, so it is refused rather than read as display N.
    QTest::newRow(":N.x, no screen number") << local << ":%n.x" << Answer::Refused;
    QTest::newRow(":Nx, more after the number") << local << ":%nx" << Answer::Refused;
    QTest::newRow("TCP, the address") << tcp << "127.0.0.1:%n" << Answer::Answered;
    QTest::newRow("TCP, localhost with a screen") << tcp << "localhost:%n.0" << Answer::Answered;
    QTest::newRow("TCP, tcp/") << tcp << "tcp/127.0.0.1:%n" << Answer::Answered;
    QTest::newRow("TCP, inet/") << tcp << "inet/127.0.0.1:%n" << Answer::Answered;
    QTest::newRow("TCP, :N with no local socket") << tcp << ":%n" << Answer::Answered;
    QTest::newRow("TCP, unix/ names the local socket")
        << tcp << "unix/127.0.0.1:%n" << Answer::Refused;
  }

  void readsDisplayAsLibxcbDoes() {
    QFETCH(int, where);
    QFETCH(QString, spelling);
    QFETCH(Answer, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    StandIn server(Behaviour::Answers, static_cast<Where>(where), folder.path());
    // QString::replace changes spelling itself and returns it, so the converted string holds the
    // real display number.
    const std::string display =
        spelling.replace("%n", QString::number(server.number())).toStdString();
    QCOMPARE(vestora::qt::AskXServer(display, 2000ms), expected);
  }

  // The X server is greeted with the cookie that libxcb would send, chosen by libXau from the
  // user's Xauthority by the address the server is reached at and the display number. A server
  // that lets in only that cookie, as ssh's X11 forwarder does, answers; without it, it hangs
  // up, and is still there.
  void greetsXWithTheUsersCookie_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("host");      // where a TCP stand-in listens
    QTest::addColumn<QString>("spelling");  // %n: the display number
    QTest::addColumn<QString>("entries");   // the Xauthority's entries, see below
    // ":" stands for an empty name and empty data, that is, no authorization sent at all.
    QTest::addColumn<QString>("sent");      // "name:data" of the authorization sent
    QTest::addColumn<Answer>("expected");
    const int local = static_cast<int>(Where::XAbstract), tcp = static_cast<int>(Where::XTcp);
    const QString cookie = QString::fromStdString("MIT-MAGIC-COOKIE-1:" + kCookie);
    QTest::newRow("local socket, this host's cookie") << local << ""
                                                      << ":%n"
                                                      << "this host" << cookie << Answer::Answered;
    QTest::newRow("local socket spelled :0N") << local << ""
                                              << ":0%n"
                                              << "this host" << cookie << Answer::Answered;
    QTest::newRow("local socket, after another display's cookie")
        << local << ""
        << ":%n"
        << "another display, this host" << cookie << Answer::Answered;
    QTest::newRow("local socket, a wildcard entry") << local << ""
                                                    << ":%n"
                                                    << "wildcard" << cookie << Answer::Answered;
    // The only entry is for display number plus one, so no cookie matches and none is sent; the
    // server hangs up.
    QTest::newRow("local socket, only another display's cookie") << local << ""
                                                                 << ":%n"
                                                                 << "another display"
                                                                 << ":" << Answer::HungUp;
    QTest::newRow("local socket, only another host's cookie") << local << ""
                                                              << ":%n"
                                                              << "another host"
                                                              << ":" << Answer::HungUp;
    QTest::newRow("local socket, no Xauthority") << local << ""
                                                 << ":%n"
                                                 << "none"
                                                 << ":" << Answer::HungUp;
    QTest::newRow("TCP on 127.0.0.1, this host's cookie")
        << tcp << "127.0.0.1"
        << "127.0.0.1:%n"
        << "this host" << cookie << Answer::Answered;
    QTest::newRow("TCP as localhost, as ssh -X names it")
        << tcp << "127.0.0.1"
        << "localhost:%n.0"
        << "this host" << cookie << Answer::Answered;
    QTest::newRow("TCP on 127.0.0.2, its address's cookie")
        << tcp << "127.0.0.2"
        << "127.0.0.2:%n"
        << "127.0.0.2" << cookie << Answer::Answered;
    QTest::newRow("TCP on 127.0.0.2, only this host's cookie") << tcp << "127.0.0.2"
                                                               << "127.0.0.2:%n"
                                                               << "this host"
                                                               << ":" << Answer::HungUp;
  }

  void greetsXWithTheUsersCookie() {
    QFETCH(int, where);
    QFETCH(QString, host);
    QFETCH(QString, spelling);
    QFETCH(QString, entries);
    QFETCH(QString, sent);
    QFETCH(Answer, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray hostText = host.toLatin1();
    StandIn server(Behaviour::WantsCookie, static_cast<Where>(where), folder.path(),
                   host.isEmpty() ? "127.0.0.1" : hostText.constData());
    const std::string number = std::to_string(server.number());
    const std::string other = std::to_string(server.number() + 1);
    in_addr address{};
    inet_pton(AF_INET, "127.0.0.2", &address);
    const std::string internet(reinterpret_cast<const char*>(&address), sizeof address);
    const std::string magic = "MIT-MAGIC-COOKIE-1", wrong = "fedcba9876543210";
    std::vector<XauthorityEntry> written;
    // Rows match these tests by substring, so "another display, this host" writes two entries. The
    // non-matching one comes first, and the lookup must pass over it to find the cookie.
    if (entries.contains("another display")) {
      written.push_back({FamilyLocal, HostName(), other, magic, wrong});
    }
    if (entries.contains("this host")) {
      written.push_back({FamilyLocal, HostName(), number, magic, kCookie});
    }
    if (entries.contains("another host")) {
      written.push_back({FamilyLocal, "another-host.invalid", number, magic, wrong});
    }
    if (entries.contains("wildcard")) written.push_back({FamilyWild, "", number, magic, kCookie});
    if (entries == "127.0.0.2")
      written.push_back({kFamilyInternet, internet, number, magic, kCookie});
    const QString file = folder.filePath("Xauthority");
    // For "none" no file is written, and XAUTHORITY below names a path that does not exist.
    if (entries != "none") QVERIFY(WriteXauthority(file, written));
    const QByteArray fileText = file.toLocal8Bit();
    ScopedVariable authority("XAUTHORITY", fileText.constData());
    const int before = OpenDescriptors();
    const std::string display =
        spelling.replace("%n", QString::number(server.number())).toStdString();
    QCOMPARE(vestora::qt::AskXServer(display, 2000ms), expected);
    server.Settle();
    QCOMPARE(QString::fromStdString(server.authorization()), sent);
    QCOMPARE(OpenDescriptors(), before);
  }

  // Names that reach no server at all: refused at once, no descriptor left.
  void nothingThereIsRefused_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::newRow("a display number no server has") << ":59000"
                                                    << "";
    // Without a colon there is no display number to parse.
    QTest::newRow("no display number") << "localhost"
                                       << "";
    QTest::newRow("a protocol libxcb does not know") << "decnet/:0"
                                                     << "";
    QTest::newRow("a host name that is not found") << "no-such-host.invalid:0"
                                                   << "";
    // The bare name is given an empty second argument, so there is no folder to look for it in.
    QTest::newRow("a Wayland name with no runtime folder") << ""
                                                           << "wayland-0";
    QTest::newRow("a Wayland path where nothing listens") << ""
                                                          << "/nonexistent/wayland-0";
  }

  void nothingThereIsRefused() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    const int before = OpenDescriptors();
    // Rows with an empty Wayland name ask the X server; the others ask only the compositor.
    const Answer answer =
        wayland.isEmpty()
            ? vestora::qt::AskXServer(display.toStdString(), vestora::qt::kAnswerBound)
            : vestora::qt::AskWaylandCompositor(wayland.toStdString(), "",
                                                vestora::qt::kAnswerBound);
    // A name lookup may find no resolver to ask within the bound: silent, not hung.
    QVERIFY2(answer == Answer::Refused || (display.contains("invalid") && answer == Answer::Silent),
             qPrintable(QString::number(static_cast<int>(answer))));
    // Even a failed lookup or connect must close whatever it opened.
    QCOMPARE(OpenDescriptors(), before);
  }
};

// Runs with no GUI application object, so the checks never connect to a display server themselves.
QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "test_display_check.moc"
