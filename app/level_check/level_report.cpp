/*
 * Keeps messages as pairs of severity and text in the order they arrive. Error, Warning and Take
 * all go through Add, and the counts are worked out from the lines on each call, so there is no
 * tally to keep in step.
 */
#include "app/level_check/level_report.h"

#include <algorithm>

#include "engine/scene/describe.h"

namespace app {

void LevelReport::Error(const engine::Component& about, std::string_view problem) {
  Add(engine::LogLevel::Error, engine::Describe(about) + ": " + std::string(problem));
}

void LevelReport::Warning(const engine::Component& about, std::string_view problem) {
  Add(engine::LogLevel::Warning, engine::Describe(about) + ": " + std::string(problem));
}

void LevelReport::Add(engine::LogLevel level, std::string text) {
  lines_.push_back({level, std::move(text)});
}

void LevelReport::Take(engine::LogCapture& log) {
  for (const engine::LogCapture::Entry& entry : log.Entries()) {
    if (entry.level != engine::LogLevel::Info) Add(entry.level, entry.message);
  }
  // Without this, a second Take from the same capture, as CheckLevel does, would report the
  // earlier entries again.
  log.Clear();
}

// `other` must be a different report, since a vector cannot insert a range of its own elements.
void LevelReport::Append(const LevelReport& other) {
  lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

// Matches any part of a line, with case counting.
bool LevelReport::Says(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [text](const Line& line) {
    return line.text.find(text) != std::string::npos;
  });
}

int LevelReport::errors() const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& line) {
    return line.level == engine::LogLevel::Error;
  }));
}

int LevelReport::warnings() const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& line) {
    return line.level == engine::LogLevel::Warning;
  }));
}

}  // namespace app
