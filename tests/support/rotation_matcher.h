// Compares rotations as rotations: q and -q turn a point the same way
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace test_support {

MATCHER_P(SameRotation, expected, "") {
  return std::abs(std::abs(glm::dot(glm::quat(arg), glm::quat(expected))) - 1.0f) < 1e-5f;
}

}  // namespace test_support
