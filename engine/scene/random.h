// The random draws the game's rules name statically (Random::Range, Random::Value): each goes to
// the generator of the current world (ObjectWorld::Current), so every world draws its own seeded
// sequence. A caller with its world at hand uses world().random() instead.
#pragma once

#include <cstdint>
#include <random>

#include "engine/base/random_source.h"

namespace engine {

class Random {
 public:
  Random() = delete;

  static void InitState(uint32_t seed) { Source().InitState(seed); }
  // Uniform in [0, 1], both ends included
  static float Value() { return Source().Value(); }
  // Uniform in [min, max], both ends included
  static float Range(float min, float max) { return Source().Range(min, max); }
  // Uniform in [min, max), max excluded; min when the range is empty, still making one draw
  static int Range(int min, int max) { return Source().Range(min, max); }
  static std::mt19937& Generator() { return Source().Generator(); }

 private:
  // Throws std::logic_error when no world is alive: there is no process-wide sequence to fall
  // back on
  static RandomSource& Source();
};

}  // namespace engine
