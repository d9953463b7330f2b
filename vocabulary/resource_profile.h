// The player's saved progress: gold and level number.
#pragma once

#include <cstdint>

class ResourceProfile {
 public:
  int32_t Gold = 0;
  // Counted from 1
  int32_t Level = 0;

  ResourceProfile() = default;
  ResourceProfile(int32_t gold, int32_t level) : Gold(gold), Level(level) {}

  // Gold never falls below 0; raises ChangeGold with the new total. Does not save.
  void ChangeGold(int32_t delta);
  // The level never falls below 1; raises ChangeLevel with the new number. Does not save.
  void ChangeLevel(int32_t delta);
};
