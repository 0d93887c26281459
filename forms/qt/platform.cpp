#include "forms/qt/platform.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "forms/qt/accessibility_bus.h"
#include "forms/qt/display_check.h"
#include "forms/qt/session_bus.h"
#include "forms/qt/socket_question.h"
#include "forms/qt/toolkit_environment.h"

namespace vestora::qt {
namespace {

std::string Quoted(std::string_view value) {
  std::string quoted = "\"";
  quoted += ShownOnOneLine(value);
  quoted += '"';
  return quoted;
}

// What the user reads about one of the two variables.
std::string Told(std::string_view variable, std::string_view value, Answer answer,
                 std::chrono::milliseconds bound) {
  std::string told(variable);
  switch (answer) {
    case Answer::Unnamed:
      return told + " is not set";
    case Answer::Answered:
    case Answer::HungUp:
      return told + " " + Quoted(value) + " answers";
    case Answer::Refused:
      return told + " " + Quoted(value) + " does not answer";
    case Answer::Silent:
      return told + " " + Quoted(value) + " gave no answer in " +
             std::to_string((bound.count() + 999) / 1000) + " s";
  }
  return told;
}

}  // namespace

void AppendHex(std::string& text, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  text += kHex[byte >> 4];
  text += kHex[byte & 0xF];
}

std::string ShownOnOneLine(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      AppendHex(shown, c);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::vector<std::string> PlatformList(std::string_view named) {
  std::vector<std::string> entries;
  while (!named.empty()) {
    const std::size_t semicolon = named.find(';');
    const std::string_view entry = named.substr(0, semicolon);
    if (!entry.empty()) entries.emplace_back(entry);
    named = semicolon == std::string_view::npos ? std::string_view() : named.substr(semicolon + 1);
  }
  return entries;
}

PlatformChoice ChoosePlatform(std::chrono::milliseconds bound) {
  // The platforms in the order they are tried: the user's list (QT_QPA_PLATFORM, as the toolkit
  // reads it: ";" between platforms, options after ":"), else X, then Wayland.
  const std::string_view named = Environment("QT_QPA_PLATFORM");
  const bool userChose = !named.empty();
  const std::vector<std::string> entries =
      userChose ? PlatformList(named) : std::vector<std::string>{"xcb", "wayland"};
  enum class Kind { X, Wayland, Other };
  const auto kindOf = [](std::string_view entry) {
    const std::string_view base = entry.substr(0, entry.find(':'));
    if (base == "xcb") return Kind::X;
    if (base.starts_with("wayland")) return Kind::Wayland;
    return Kind::Other;
  };
  bool askX = false;
  bool askWayland = false;
  for (const std::string& entry : entries) {
    const Kind kind = kindOf(entry);
    if (kind == Kind::Other) break;  // the toolkit gets that far: what follows is not tried
    askX = askX || kind == Kind::X;
    askWayland = askWayland || kind == Kind::Wayland;
  }
  // A compositor that hands its socket over in WAYLAND_SOCKET is taken at its word: asking
  // there would disturb the conversation the toolkit takes over. Without WAYLAND_DISPLAY the
  // program is in no Wayland session: a compositor's default socket found anyway may be another
  // user's desktop seen from a remote shell.
  const bool waylandSocket = !Environment("WAYLAND_SOCKET").empty();

  const std::string_view display = Environment("DISPLAY");
  const std::string_view waylandDisplay = Environment("WAYLAND_DISPLAY");
  const std::optional<XDisplay> xDisplay = ParseXDisplay(display);
  Conversation x(XGreeting(xDisplay ? xDisplay->number : 0));
  Conversation wayland(WaylandGreeting());
  std::vector<Conversation*> asked;
  if (askX) {
    if (display.empty()) {
      x.Settle(Answer::Unnamed);
    } else if (!xDisplay) {
      x.Settle(Answer::Refused);
    } else {
      PrepareXQuestion(x, *xDisplay);
    }
    asked.push_back(&x);
  }
  if (askWayland) {
    if (waylandSocket) {
      wayland.Settle(Answer::Answered);
    } else if (waylandDisplay.empty()) {
      wayland.Settle(Answer::Unnamed);
    } else if (const auto address =
                   WaylandAddress(waylandDisplay, Environment("XDG_RUNTIME_DIR"))) {
      wayland.Add(*address);
    } else {
      wayland.Settle(Answer::Refused);
    }
    asked.push_back(&wayland);
  }
  // The first platform in the list whose server answers, or, where none answers, the first one
  // whose server is there but hung up (the toolkit then says why it cannot connect); nullopt
  // while one before it has not answered yet.
  const auto answerOf = [&](Kind kind) {
    return kind == Kind::X         ? x.answer()
           : kind == Kind::Wayland ? wayland.answer()
                                   : Answer::Answered;
  };
  const auto chosen = [&]() -> std::optional<std::size_t> {
    for (const bool answeredOnly : {true, false}) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<Answer> answer = answerOf(kindOf(entries[i]));
        if (!answer) return std::nullopt;
        if (*answer == Answer::Answered || (!answeredOnly && IsThere(*answer))) return i;
      }
    }
    return entries.size();
  };
  if (!asked.empty()) {
    Converse(asked, bound, [&] {
      const std::optional<std::size_t> which = chosen();
      return which && *which < entries.size();
    });
  }
  if (entries.empty()) return {};

  PlatformChoice choice;
  choice.xAnswer = askX ? x.answer() : std::nullopt;
  if (const std::size_t which = *chosen(); which < entries.size()) {
    // The toolkit tries the user's list itself, from its first platform; one further down is
    // handed to it, so that it does not wait on a silent one first.
    if (!userChose || which > 0) choice.platform = entries[which];
    return choice;
  }
  if (askX) choice.failure = Told("DISPLAY", display, *x.answer(), bound);
  if (askWayland) {
    if (!choice.failure.empty()) choice.failure += ", ";
    choice.failure += waylandSocket
                          ? std::string("WAYLAND_SOCKET")
                          : Told("WAYLAND_DISPLAY", waylandDisplay, *wayland.answer(), bound);
  }
  choice.failure = "cannot open a display: " + choice.failure;
  return choice;
}

PlatformChoice PrepareForToolkit(std::chrono::milliseconds bound) {
  PlatformChoice choice = ChoosePlatform(bound);
  if (!choice.failure.empty()) return choice;
  SettleSessionBus(bound, choice.xAnswer);
  AvoidSilentAccessibilityBus(bound);
  return choice;
}

ToolkitCommandLine::ToolkitCommandLine(char* program, std::string platform)
    : platform_(std::move(platform)) {
  argv_[0] = program;
  if (!platform_.empty()) {
    argv_[1] = option_.data();
    argv_[2] = platform_.data();
    argc_ = 3;
  }
}

}  // namespace vestora::qt
