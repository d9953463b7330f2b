#include "engine/base/euler.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat QuatFromEulerDegrees(glm::vec3 degrees) {
  const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3{1.0f, 0.0f, 0.0f});
  const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3{0.0f, 1.0f, 0.0f});
  const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3{0.0f, 0.0f, 1.0f});
  return glm::normalize(qy * qx * qz);
}

namespace {

// Below this cos(x) the y and z axes coincide; only y keeps the combined turn
constexpr double kGimbalCos = 1e-5;

float WrapDegrees(double radians) {
  double degrees = std::fmod(glm::degrees(radians), 360.0);
  if (degrees < 0.0) degrees += 360.0;
  const auto wrapped = static_cast<float>(degrees);
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// Inverts R = Ry * Rx * Rz; double precision keeps the gimbal test meaningful near x = +-90
glm::vec3 EulerDegreesFromQuat(glm::quat rotation) {
  const glm::dmat3 m = glm::mat3_cast(glm::dquat(rotation));  // m[column][row]
  const double cosX = std::hypot(m[0][1], m[1][1]);
  const double x = std::atan2(-m[2][1], cosX);
  if (cosX < kGimbalCos) {
    return {WrapDegrees(x), WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0.0f};
  }
  return {WrapDegrees(x), WrapDegrees(std::atan2(m[2][0], m[2][2])),
          WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

}  // namespace engine
