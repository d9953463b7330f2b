#include "vocabulary/level_data.h"

#include "engine/base/log.h"
#include "engine/scene/describe.h"

int LevelData::TemplateIndex(int level) const {
  const int count = static_cast<int>(Levels.size());
  if (count == 0) return -1;
  int index = level - 1;
  if (index < 0) index = 0;
  // The remainder is what repeated subtraction gives, without looping over huge level numbers
  return index % count;
}

engine::Template* LevelData::LoadLevel(int level) const {
  int index = TemplateIndex(level);
  if (index < 0) {
    engine::Log::Error(engine::Describe(*this) + ": holds no level templates");
    return nullptr;
  }
  return Levels[index];
}
