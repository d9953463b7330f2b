// What the level checks found: one line per problem, each naming the file and the object as the
// game's other content messages do, errors apart from warnings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace engine {
class Component;
}

namespace app {

class LevelReport {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  // "file: Level/Path (Type): problem"
  void Error(const engine::Component& about, std::string_view problem);
  void Warning(const engine::Component& about, std::string_view problem);
  // A message that names its file and object itself, such as the content loader's
  void Add(engine::LogLevel level, std::string text);
  // The warnings and errors logged into `log` so far, which it then forgets
  void Take(engine::LogCapture& log);
  void Append(const LevelReport& other);

  const std::vector<Line>& lines() const { return lines_; }
  // Whether a line says this already
  bool Says(std::string_view text) const;
  int errors() const;
  int warnings() const;

 private:
  std::vector<Line> lines_;
};

}  // namespace app
