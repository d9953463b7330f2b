// A seeded random generator. Each world has its own, so a headless run replays exactly for the
// same inputs, and a second world in the process never shifts the first one's sequence.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  void InitState(uint32_t seed) { generator_.seed(seed); }
  // Uniform in [0, 1], both ends included
  float Value() {
    return static_cast<float>(generator_() - std::mt19937::min()) /
           static_cast<float>(std::mt19937::max() - std::mt19937::min());
  }
  // Uniform in [min, max], both ends included
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform in [min, max), max excluded; min when the range is empty. An empty range still
  // advances the generator: callers count their draws so that a seeded sequence repeats
  int Range(int min, int max) {
    if (max <= min) {
      generator_.discard(1);
      return min;
    }
    return std::uniform_int_distribution<int>(min, max - 1)(generator_);
  }
  std::mt19937& Generator() { return generator_; }

 private:
  std::mt19937 generator_{5489u};
};

}  // namespace engine
