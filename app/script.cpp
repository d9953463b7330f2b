#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;
using Arguments = std::span<const std::string_view>;

// Fills the command's arguments; returns an error message, empty when they are good
using ArgumentParser = std::string (*)(std::string_view name, Arguments args,
                                       ScriptCommand& command);

std::string NoArguments(std::string_view name, Arguments args, ScriptCommand&) {
  if (args.empty()) return {};
  return fmt::format("{} takes no arguments, got {}", name, args.size());
}

std::string Seconds(std::string_view name, Arguments args, ScriptCommand& command) {
  if (args.empty()) return fmt::format("{} needs a number of seconds", name);
  if (args.size() > 1) return fmt::format("{} takes one argument, got {}", name, args.size());
  std::string_view text = args[0];
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    return fmt::format("{} needs a finite number of seconds, got '{}'", name, text);
  }
  if (error != std::errc() || end != text.data() + text.size()) {
    return fmt::format("{} needs a number of seconds, got '{}'", name, text);
  }
  if (!std::isfinite(value)) {
    return fmt::format("{} needs a finite number of seconds, got '{}'", name, text);
  }
  if (value < 0) {
    return fmt::format("{} needs a non-negative number of seconds, got '{}'", name, text);
  }
  command.seconds = value;
  return {};
}

struct CommandSyntax {
  std::string_view name;
  Kind kind;
  ArgumentParser parseArguments;
};

constexpr CommandSyntax kCommands[] = {
    {"wait", Kind::Wait, Seconds},
    {"pause", Kind::Pause, NoArguments},
    {"resume", Kind::Resume, NoArguments},
    {"quit", Kind::Quit, NoArguments},
};

const CommandSyntax* FindCommand(std::string_view name) {
  for (const CommandSyntax& syntax : kCommands) {
    if (syntax.name == name) return &syntax;
  }
  return nullptr;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName) {
  ScriptParseResult result;
  int lineNumber = 0;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lineNumber;

    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    auto fail = [&](std::string_view message) {
      result.commands.clear();
      result.error = fmt::format("{}:{}: {}", fileName, lineNumber, message);
      return result;
    };
    const CommandSyntax* syntax = FindCommand(words[0]);
    if (!syntax) return fail(fmt::format("unknown command '{}'", words[0]));
    ScriptCommand command{.kind = syntax->kind, .line = lineNumber};
    std::string error = syntax->parseArguments(syntax->name, Arguments(words).subspan(1), command);
    if (!error.empty()) return fail(error);
    result.commands.push_back(command);
  }
  return result;
}

ScriptParseResult LoadScript(const std::filesystem::path& file) {
  auto fail = [&] {
    ScriptParseResult result;
    result.error = fmt::format("Cannot read script '{}': {}", file.string(), std::strerror(errno));
    return result;
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!in) return fail();
  std::string text;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, in.get())) text.append(buffer, count);
  // A directory opens fine and only fails on reading
  if (std::ferror(in.get())) return fail();
  return ParseScript(text, file.string());
}

}  // namespace app
