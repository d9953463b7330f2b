// A shake: a jittering offset that swings back and forth around zero, in a random direction
// each time, and comes back to zero at the end.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct ShakeOptions {
  // Farthest the offset reaches, in the shaken value's units
  float strength = 1.0f;
  // Swings per second
  int vibrato = 10;
  // 0 swings straight back along the last direction; up to 180 degrees turns it at random
  float randomness = 90.0f;
  // The swings shrink towards the end
  bool fadeOut = true;
  // Shakes draw from their own generator, so that they never shift the game's random sequence
  uint32_t seed = 1;
};

class Shake {
 public:
  Shake(float duration, ShakeOptions options = {});

  // The offset at progress 0 to 1: zero at both ends, never longer than the strength
  glm::vec3 Offset(float progress) const;

 private:
  // The swing extremes, zero first and last
  std::vector<glm::vec3> offsets_;
};

}  // namespace engine
