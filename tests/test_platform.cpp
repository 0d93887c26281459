// Asking display servers whether they answer, before the toolkit connects: stand-in servers on
// private sockets that answer, take the connection and say nothing, or close it, and X servers
// that let in only the cookie of the user's Xauthority, as ssh's X11 forwarding does. Every
// question ends within its bound and leaves no descriptor open. The session bus, where none is
// named, is asked of stand-ins for dbus-launch that answer, hang or fail.
#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/qt/platform.h"
#include "forms/qt/toolkit_environment.h"
#include "scoped_variable.h"

using vestora::qt::Answer;
using vestora::testing::ScopedVariable;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Answer)

namespace {

// What the stand-in does with a connection.
enum class Behaviour {
  Silent,       // takes it (the kernel does, without accept) and never says a word
  Answers,      // reads the first request, and replies at once if it is the protocol's
  AnswersLate,  // the same after 300 ms
  Closes,       // closes it unread
  WantsCookie,  // reads the first request whole and answers where it carries the cookie
                // kCookie, else closes the connection unanswered (as ssh's X11 forwarder does)
};

// The cookie the X stand-in that wants one lets in.
const std::string kCookie = "0123456789abcdef";

// Where the stand-in listens.
enum class Where { XAbstract, XTcp, Wayland };

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// A display server on its own socket, served by one thread, ended when the object goes.
class StandIn {
 public:
  // An X stand-in on TCP listens at `host`, a loopback address.
  StandIn(Behaviour behaviour, Where where, const QString& folder, const char* host = "127.0.0.1")
      : behaviour_(behaviour), where_(where) {
    if (pipe2(stop_, O_CLOEXEC) != 0) qFatal("pipe2");
    if (where == Where::XTcp) {
      listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      inet_pton(AF_INET, host, &address.sin_addr);
      // A port that a display number reaches: 6000 and above.
      for (std::uint16_t port = 6500 + static_cast<std::uint16_t>(getpid() % 20000);; ++port) {
        address.sin_port = htons(port);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
          number_ = port - 6000;
          display_ = std::string(host) + ":" + std::to_string(number_);
          break;
        }
      }
    } else {
      listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      socklen_t length = sizeof address;
      std::string path;
      if (where == Where::XAbstract) {
        // The abstract name libxcb tries first, for a display number no server here uses.
        const int number = 40000 + getpid() % 19000;
        number_ = number;
        display_ = ":" + std::to_string(number);
        path = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      } else {
        // A Wayland socket, named by its path.
        path = (folder + QStringLiteral("/wayland-test")).toStdString();
        display_ = path;
        std::memcpy(address.sun_path, path.data(), path.size());
      }
      if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        qFatal("bind %s: %s", path.c_str(), std::strerror(errno));
      }
    }
    if (listen(listener_, 4) != 0) qFatal("listen");
    if (behaviour != Behaviour::Silent) thread_ = std::thread([this] { Serve(); });
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  ~StandIn() {
    Stop();
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
  }

  // Waits until the stand-in has seen the client go (at most 2 s), so that the connection it
  // accepted is closed again: what is left open then is the client's.
  void Settle() {
    if (!thread_.joinable()) return;
    for (int i = 0; i < 200 && !served_; ++i) std::this_thread::sleep_for(10ms);
    Stop();
  }

  // The name to give the question: a DISPLAY, or the Wayland socket's path.
  const std::string& display() const { return display_; }
  // An X stand-in's display number.
  int number() const { return number_; }
  // The authorization that the first request carried, as "name:data" (after Settle).
  const std::string& authorization() const { return authorization_; }

 private:
  void Stop() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = write(stop_[1], &stop, 1);
    if (thread_.joinable()) thread_.join();
  }

  // Waits for fd to be readable; false when told to stop first.
  bool Await(int fd) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    return poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN) == 0;
  }

  void Serve() {
    ServeOne();
    served_ = true;
  }

  void ServeOne() {
    if (!Await(listener_)) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (behaviour_ == Behaviour::Closes) {
      close(connection);
      return;
    }
    unsigned char request[12] = {};
    std::size_t got = 0;
    while (got < sizeof request && Await(connection)) {
      const ssize_t n = read(connection, request + got, sizeof request - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == sizeof request && behaviour_ == Behaviour::WantsCookie) {
      // The name and the data, each padded to four bytes, after the twelve.
      const std::size_t nameLength = request[6] | (request[7] << 8);
      const std::size_t dataLength = request[8] | (request[9] << 8);
      std::string rest((nameLength + 3) / 4 * 4 + (dataLength + 3) / 4 * 4, '\0');
      std::size_t have = 0;
      while (have < rest.size() && Await(connection)) {
        const ssize_t n = read(connection, rest.data() + have, rest.size() - have);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
      }
      authorization_ =
          rest.substr(0, nameLength) + ":" + rest.substr((nameLength + 3) / 4 * 4, dataLength);
      if (authorization_ != "MIT-MAGIC-COOKIE-1:" + kCookie) {
        close(connection);
        return;
      }
    }
    if (got == sizeof request && IsFirstRequest(request)) {
      if (behaviour_ == Behaviour::AnswersLate) {
        pollfd wait = {stop_[0], POLLIN, 0};
        poll(&wait, 1, 300);
      }
      const unsigned char reply[8] = {1, 0, 11, 0, 0, 0, 0, 0};
      [[maybe_unused]] const ssize_t written = send(connection, reply, sizeof reply, MSG_NOSIGNAL);
      // Until the client closes its end.
      char rest[64];
      while (Await(connection) && read(connection, rest, sizeof rest) > 0) {
      }
    }
    close(connection);
  }

  // X's connection setup (protocol 11, either byte order), or Wayland's wl_display.sync.
  bool IsFirstRequest(const unsigned char* r) const {
    if (where_ == Where::Wayland) {
      std::uint32_t words[3];
      std::memcpy(words, r, sizeof words);
      return words[0] == 1 && words[1] == (12u << 16) && words[2] >= 2;
    }
    return (r[0] == 'l' && r[2] == 11 && r[3] == 0) || (r[0] == 'B' && r[2] == 0 && r[3] == 11);
  }

  Behaviour behaviour_;
  Where where_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  int number_ = 0;
  std::string authorization_;
  std::atomic<bool> served_ = false;
  std::thread thread_;
};

constexpr auto kShortBound = 400ms;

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

int Threads() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// The X protocol's family of IPv4 addresses (X.h's FamilyInternet).
constexpr unsigned short kFamilyInternet = 0;

// One entry of an Xauthority file.
struct XauthorityEntry {
  unsigned short family;
  std::string address;  // the host's name for FamilyLocal, the address's bytes otherwise
  std::string number;
  std::string name;
  std::string data;
};

// Writes the entries, in order, to a new Xauthority file at `path`.
bool WriteXauthority(const QString& path, const std::vector<XauthorityEntry>& entries) {
  FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (file == nullptr) return false;
  bool written = true;
  for (const XauthorityEntry& entry : entries) {
    Xauth auth{};
    auth.family = entry.family;
    auth.address_length = static_cast<unsigned short>(entry.address.size());
    auth.address = const_cast<char*>(entry.address.data());
    auth.number_length = static_cast<unsigned short>(entry.number.size());
    auth.number = const_cast<char*>(entry.number.data());
    auth.name_length = static_cast<unsigned short>(entry.name.size());
    auth.name = const_cast<char*>(entry.name.data());
    auth.data_length = static_cast<unsigned short>(entry.data.size());
    auth.data = const_cast<char*>(entry.data.data());
    written = written && XauWriteAuth(file, &auth) == 1;
  }
  return std::fclose(file) == 0 && written;
}

std::string HostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

std::string ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

}  // namespace

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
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
    const auto bound = behaviour == static_cast<int>(Behaviour::AnswersLate) ? 2000ms : kShortBound;
    const Answer answer = static_cast<Where>(where) == Where::Wayland
                              ? vestora::qt::AskWaylandCompositor(server.display(), "", bound)
                              : vestora::qt::AskXServer(server.display(), bound);
    QCOMPARE(answer, expected);
    server.Settle();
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
    QTest::newRow("no display number") << "localhost"
                                       << "";
    QTest::newRow("a protocol libxcb does not know") << "decnet/:0"
                                                     << "";
    QTest::newRow("a host name that is not found") << "no-such-host.invalid:0"
                                                   << "";
    QTest::newRow("a Wayland name with no runtime folder") << ""
                                                           << "wayland-0";
    QTest::newRow("a Wayland path where nothing listens") << ""
                                                          << "/nonexistent/wayland-0";
  }

  void nothingThereIsRefused() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    const int before = OpenDescriptors();
    const Answer answer =
        wayland.isEmpty()
            ? vestora::qt::AskXServer(display.toStdString(), vestora::qt::kAnswerBound)
            : vestora::qt::AskWaylandCompositor(wayland.toStdString(), "",
                                                vestora::qt::kAnswerBound);
    // A name lookup may find no resolver to ask within the bound: silent, not hung.
    QVERIFY2(answer == Answer::Refused || (display.contains("invalid") && answer == Answer::Silent),
             qPrintable(QString::number(static_cast<int>(answer))));
    QCOMPARE(OpenDescriptors(), before);
  }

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
    const std::string xName = xServer ? xServer->display() : "";
    const std::string waylandName = compositor ? compositor->display() : "";
    ScopedVariable display("DISPLAY", xServer ? xName.c_str() : nullptr);
    ScopedVariable waylandDisplay("WAYLAND_DISPLAY", compositor ? waylandName.c_str() : nullptr);
    ScopedVariable waylandSocket("WAYLAND_SOCKET", nullptr);
    const QByteArray namedText = named.toUtf8();
    ScopedVariable qpa("QT_QPA_PLATFORM", named.isEmpty() ? nullptr : namedText.constData());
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

QTEST_GUILESS_MAIN(PlatformTest)
#include "test_platform.moc"
