/*
 * Draws all the extremes of a shake up front from a seeded generator, then moves in straight lines
 * between them. Offset only reads the stored list, so it can be asked for any progress in any
 * order.
 */
#include "engine/anim/shake.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>

namespace engine {
namespace {

class Draws {
 public:
  // Seed 0 is replaced by 1, so both give the same draws.
  explicit Draws(uint32_t seed) : generator_(seed == 0 ? 1 : seed) {}
  // Uniform in [low, high]
  float Range(float low, float high) {
    const float unit = static_cast<float>(generator_() - std::minstd_rand::min()) /
                       static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return low + (high - low) * unit;
  }
  glm::vec3 Direction() {
    // Uniform on the sphere: an even height and an even turn around the vertical
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    // Rounding could take the difference slightly below zero, where the root is not a number.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
  }

 private:
  std::minstd_rand generator_;
};

}  // namespace

Shake::Shake(float duration, ShakeOptions options) {
  // At least two swings, so that one extreme lies between the zero ends. A vibrato of 10 over 0.5
  // seconds gives 5 swings.
  const int swings =
      std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(options.vibrato, 1)) *
                                               std::max(duration, 0.0f))));
  const float strength = std::abs(options.strength);
  const float randomness = glm::radians(std::clamp(options.randomness, 0.0f, 180.0f));
  Draws draws(options.seed);
  offsets_.push_back(glm::vec3(0.0f));
  glm::vec3 direction = draws.Direction();
  for (int i = 1; i < swings; ++i) {
    // With 5 swings and a strength of 1 the extremes reach 0.8, 0.6, 0.4 and 0.2.
    const float reach = options.fadeOut
                            ? strength * static_cast<float>(swings - i) / static_cast<float>(swings)
                            : strength;
    offsets_.push_back(direction * reach);
    // Swing back the other way, turned by up to the randomness about some axis
    const glm::quat turn = glm::angleAxis(draws.Range(-randomness, randomness), draws.Direction());
    // Normalised each time so that rounding does not build up and change the reach.
    direction = glm::normalize(turn * -direction);
  }
  offsets_.push_back(glm::vec3(0.0f));
}

glm::vec3 Shake::Offset(float progress) const {
  if (progress <= 0.0f || progress >= 1.0f) return glm::vec3(0.0f);
  const float at = progress * static_cast<float>(offsets_.size() - 1);
  // Keeps from + 1 inside the list should the product round up to the last index. With 6 extremes,
  // progress 0.5 gives 2.5, half-way between the third and fourth.
  const size_t from = std::min(static_cast<size_t>(at), offsets_.size() - 2);
  const float t = at - static_cast<float>(from);
  return offsets_[from] + (offsets_[from + 1] - offsets_[from]) * t;
}

}  // namespace engine
