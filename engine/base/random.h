// The shared random generator. Seeded, so a headless run replays exactly for the same inputs.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed) { Generator().seed(seed); }
  // Uniform in [0, 1], both ends included
  static float Value() {
    return static_cast<float>(Generator()() - std::mt19937::min()) /
           static_cast<float>(std::mt19937::max() - std::mt19937::min());
  }
  // Uniform in [min, max], both ends included
  static float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform in [min, max), max excluded; min when the range is empty. An empty range still
  // advances the generator: callers count their draws so that a seeded sequence repeats
  static int Range(int min, int max) {
    if (max <= min) {
      Generator().discard(1);
      return min;
    }
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
  }
  static std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
  }
};

}  // namespace engine
