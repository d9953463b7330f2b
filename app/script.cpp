/*
 * Parses an input script into a list of commands, one per line. ParseScript cuts the text into
 * lines, strips comments, splits words and finds the first word in kCommands, whose row gives the
 * command's kind and the function that checks and stores its arguments. Those functions share one
 * contract: an empty string means success, other text is the error, which ParseScript prefixes
 * with file and line. Parsing goes on after a bad line so that one run reports every faulty line,
 * but a single error empties the command list.
 */
#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "engine/base/bounded_file.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;
using Arguments = std::span<const std::string_view>;

// Fills the command's arguments; returns an error message, empty when they are good
using ArgumentParser = std::string (*)(std::string_view name, Arguments args,
                                       ScriptCommand& command);

// The command parameter is unnamed because nothing is stored; it is there to fit the
// ArgumentParser signature.
std::string NoArguments(std::string_view name, Arguments args, ScriptCommand&) {
  if (args.empty()) return {};
  return fmt::format("{} takes no arguments, got {}", name, args.size());
}

// Reads a number that is finite as a T; `what` completes "needs a number ..." in the error
template <class T>
std::string FiniteNumber(std::string_view name, std::string_view what, std::string_view text,
                         T& value) {
  // from_chars ignores the locale and skips no spaces, so a decimal point is read the same
  // everywhere. It also takes no leading plus: "+1" is refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The range depends on T: 1e39 fits a double but not a float, so it can be a wait but not a
  // coordinate.
  if (error == std::errc::result_out_of_range) {
    return fmt::format("{} needs a finite number {}, got '{}'", name, what, text);
  }
  // Text left over after the number is an error: "1.5s" stops at the s.
  if (error != std::errc() || end != text.data() + text.size()) {
    return fmt::format("{} needs a number {}, got '{}'", name, what, text);
  }
  // from_chars accepts "inf" and "nan" without an error, so they are caught here. A NaN would
  // otherwise pass the callers' range tests, as its comparisons are false.
  if (!std::isfinite(value)) {
    return fmt::format("{} needs a finite number {}, got '{}'", name, what, text);
  }
  return {};
}

// Zero is accepted, unlike in Timeout.
std::string Seconds(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs a number of seconds", name);
  if (args.size() > 1) return fmt::format("{} takes one argument, got {}", name, args.size());
  double value = 0;
  if (std::string error = FiniteNumber(name, "of seconds", args[0], value); !error.empty()) {
    return error;
  }
  if (value < 0) {
    return fmt::format("{} needs a non-negative number of seconds, got '{}'", name, args[0]);
  }
  command.seconds = value;
  return {};
}

// Two numbers named `first` and `second` into command.point
std::string Pair(std::string_view name, std::string_view first, std::string_view second,
                 Arguments args, ScriptCommand& command) {
  // Reads args[0] and args[1] without checking the count, so callers must have made sure there are
  // at least two.
  const std::string_view names[2] = {first, second};
  for (size_t i = 0; i < 2; ++i) {
    std::string what = fmt::format("for {}", names[i]);
    // The second number goes to point.y whatever its name; for goto it is world Z.
    float& value = i == 0 ? command.point.x : command.point.y;
    if (std::string error = FiniteNumber(name, what, args[i], value); !error.empty()) {
      return error;
    }
  }
  return {};
}

std::string ScreenPoint(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.size() < 2) return fmt::format("{} needs X and Y in screen pixels", name);
  if (args.size() > 2) return fmt::format("{} takes two numbers, got {}", name, args.size());
  return Pair(name, "X", "Y", args, command);
}

// The first argument picks the final kind and the rest go to the parser for that phase: "pointer
// down 100 200" becomes PointerDown with point (100, 200), while "pointer up" takes no position.
std::string Pointer(std::string_view name, Arguments args, ScriptCommand& command) {
  constexpr std::pair<std::string_view, Kind> kPhases[] = {
      {"down", Kind::PointerDown}, {"move", Kind::PointerMove}, {"up", Kind::PointerUp}};
  if (args.empty()) return fmt::format("{} needs down, move or up", name);
  for (const auto& [phase, kind] : kPhases) {
    if (args[0] != phase) continue;
    command.kind = kind;
    // The phase joins the name so that errors read "pointer down needs X and Y", not just
    // "pointer".
    std::string fullName = fmt::format("{} {}", name, phase);
    if (kind == Kind::PointerUp) return NoArguments(fullName, args.subspan(1), command);
    return ScreenPoint(fullName, args.subspan(1), command);
  }
  return fmt::format("{} needs down, move or up, got '{}'", name, args[0]);
}

// Serves both key and keyup; the kind from the table tells them apart. kKnown is only message
// text, and KeyFromName decides what is accepted, so the two must be kept in step.
std::string KeyName(std::string_view name, Arguments args, ScriptCommand& command) {
  constexpr std::string_view kKnown = "W, A, S, D, Up, Down, Left, Right, Space, M or F1";
  if (args.empty()) return fmt::format("{} needs a key name: {}", name, kKnown);
  if (args.size() > 1) return fmt::format("{} takes one key name, got {}", name, args.size());
  std::optional<engine::Key> key = engine::KeyFromName(args[0]);
  if (!key) return fmt::format("{} needs {}, got '{}'", name, kKnown, args[0]);
  command.key = *key;
  return {};
}

std::string Deflection(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.size() < 2) return fmt::format("{} needs X and Y, each from -1 to 1", name);
  if (args.size() > 2) return fmt::format("{} takes two numbers, got {}", name, args.size());
  if (std::string error = Pair(name, "X", "Y", args, command); !error.empty()) return error;
  // A direction normalised in floats, as a recorded goto writes it, may exceed 1 by a rounding
  constexpr float kFullDeflection = 1.0f + 1e-6f;
  // Each axis is tested alone and nothing is clamped: 1.0000001 passes and is stored as it is,
  // 1.00001 fails, and "1 1" passes although its length is over 1.
  if (std::abs(command.point.x) > kFullDeflection) {
    return fmt::format("{} X must be from -1 to 1, got '{}'", name, args[0]);
  }
  if (std::abs(command.point.y) > kFullDeflection) {
    return fmt::format("{} Y must be from -1 to 1, got '{}'", name, args[1]);
  }
  return {};
}

// The optional last argument of goto and goto-object
std::string Timeout(std::string_view name, Arguments args, size_t index, ScriptCommand& command) {
  // `index` is where the timeout would stand: 2 after X and Z, 1 after an object name. The default
  // is set first, so a missing argument leaves a usable value.
  command.seconds = kDefaultGotoTimeout;
  if (args.size() <= index) return {};
  double value = 0;
  std::string error = FiniteNumber(name, "of seconds for the timeout", args[index], value);
  if (!error.empty()) return error;
  if (value <= 0) {
    return fmt::format("{} needs a positive number of seconds for the timeout, got '{}'", name,
                       args[index]);
  }
  command.seconds = value;
  return {};
}

// For "goto 3 -4.5 20", point becomes (3, -4.5) and seconds 20; without the 20, seconds is
// kDefaultGotoTimeout.
std::string WorldPoint(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.size() < 2) return fmt::format("{} needs X and Z in world units", name);
  if (args.size() > 3) {
    return fmt::format("{} takes X, Z and an optional timeout, got {} arguments", name,
                       args.size());
  }
  if (std::string error = Pair(name, "X", "Z", args, command); !error.empty()) return error;
  return Timeout(name, args, 2, command);
}

// A name is a single word. In "goto-object Big Door" the second word is read as the timeout and
// refused as not a number.
std::string ObjectName(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs an object name", name);
  if (args.size() > 2) {
    return fmt::format("{} takes a name and an optional timeout, got {} arguments", name,
                       args.size());
  }
  command.text = args[0];
  return Timeout(name, args, 1, command);
}

std::string FileName(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs a file name", name);
  if (args.size() > 1) return fmt::format("{} takes one file name, got {}", name, args.size());
  command.text = args[0];
  return {};
}

std::string ObjectPath(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs an object path such as PanelLose/Retry", name);
  if (args.size() > 1) return fmt::format("{} takes one object path, got {}", name, args.size());
  command.text = args[0];
  return {};
}

std::string OnOff(std::string_view name, Arguments args, ScriptCommand& command) {
  // The match is exact, so "On" or "1" is refused.
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
    return fmt::format("{} takes on or off", name);
  }
  command.on = args[0] == "on";
  return {};
}

// An offset has no range limit here, and negative values are accepted.
std::string PixelOffset(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.size() < 2) return fmt::format("{} needs DX and DY in screen pixels", name);
  if (args.size() > 2) return fmt::format("{} takes two numbers, got {}", name, args.size());
  return Pair(name, "DX", "DY", args, command);
}

std::string WorldObjectPath(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs an object path such as ButtonPanel/Button1", name);
  if (args.size() > 1) return fmt::format("{} takes one object path, got {}", name, args.size());
  command.text = args[0];
  return {};
}

// One row of the command table: the word in the script, the kind it starts with and the check for
// its arguments.
struct CommandSyntax {
  std::string_view name;
  // The parser may refine it (pointer down, move, up)
  Kind kind;
  // Called with the row's own name, so commands that share a parser still name themselves in
  // errors.
  ArgumentParser parseArguments;
};

// A command is recognised only if it has a row here. Rows may share a parser when only the kind
// differs, as pause and resume do.
constexpr CommandSyntax kCommands[] = {
    {"wait", Kind::Wait, Seconds},
    {"pause", Kind::Pause, NoArguments},
    {"resume", Kind::Resume, NoArguments},
    {"quit", Kind::Quit, NoArguments},
    {"pointer", Kind::PointerDown, Pointer},
    {"key", Kind::KeyDown, KeyName},
    {"keyup", Kind::KeyUp, KeyName},
    {"joystick", Kind::Joystick, Deflection},
    {"release", Kind::Release, NoArguments},
    {"goto", Kind::Goto, WorldPoint},
    {"goto-object", Kind::GotoObject, ObjectName},
    {"screenshot", Kind::Screenshot, FileName},
    {"tap", Kind::Tap, ObjectPath},
    {"network", Kind::Network, OnOff},
    {"banner", Kind::Banner, OnOff},
    {"press-object", Kind::PressObject, WorldObjectPath},
    {"release-object", Kind::ReleaseObject, NoArguments},
    {"tap-object", Kind::TapObject, WorldObjectPath},
    {"drag-by", Kind::DragBy, PixelOffset},
};

// Matches the exact, case-sensitive word. The result points into the constant table, so it stays
// valid; null means an unknown command.
const CommandSyntax* FindCommand(std::string_view name) {
  for (const CommandSyntax& syntax : kCommands) {
    if (syntax.name == name) return &syntax;
  }
  return nullptr;
}

// '\r' counts as space so that files with Windows line ends parse the same. '\n' is not listed
// because ParseScript has already cut the lines.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words are views into `text`, which must outlive them. Runs of spaces yield no empty words,
// and there is no quoting, so an argument cannot contain a space.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // After trailing spaces nothing is left to take, and this test keeps an empty word out.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName) {
  ScriptParseResult result;
  int lineNumber = 0;
  size_t lineStart = 0;
  // With <=, empty text and the end after a final newline each count as one more blank line, which
  // is skipped. For "quit\n", lineStart goes 0, 5, 6 and the loop ends.
  while (lineStart <= text.size()) {
    // find gives npos on a last line without a newline; min turns that into the end of the text.
    size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    // Counted before blank lines are skipped, so errors show the line number an editor would.
    ++lineNumber;

    // A '#' starts a comment wherever it stands, even inside a word, so no argument can contain
    // one. Without a '#', npos keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    auto fail = [&](std::string_view message) {
      result.errors.push_back(fmt::format("{}:{}: {}", fileName, lineNumber, message));
    };
    const CommandSyntax* syntax = FindCommand(words[0]);
    if (!syntax) {
      fail(fmt::format("unknown command '{}'", words[0]));
      continue;
    }
    ScriptCommand command;
    // Set before the arguments are parsed, because Pointer may replace it.
    command.kind = syntax->kind;
    command.line = lineNumber;
    std::string error = syntax->parseArguments(syntax->name, Arguments(words).subspan(1), command);
    if (!error.empty()) {
      fail(error);
      // A command whose parser failed may be half filled, so it is dropped rather than added.
      continue;
    }
    result.commands.push_back(std::move(command));
  }
  // All or nothing: callers never get the good part of a faulty script.
  if (!result.errors.empty()) result.commands.clear();
  return result;
}

// A file that cannot be read gives the same kind of result as a bad script, with one error that
// has no line number.
ScriptParseResult LoadScript(const std::filesystem::path& file) {
  std::string text;
  if (std::string problem = engine::ReadBoundedFile(file, kMaxScriptBytes, text);
      !problem.empty()) {
    ScriptParseResult result;
    result.errors.push_back(fmt::format("Cannot read script '{}': {}", file.string(), problem));
    return result;
  }
  return ParseScript(text, file.string());
}

}  // namespace app
