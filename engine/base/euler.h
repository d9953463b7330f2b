// Euler angles in degrees, applied z first, then x, then y, as the whole engine uses them.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The single-precision factors between degrees and radians that every angle in the game goes
// through, so that the cone's maths and its queries round alike
inline constexpr float kDegToRad = 0.0174532924f;
inline constexpr float kRadToDeg = 57.29578f;

glm::quat QuatFromEulerDegrees(glm::vec3 degrees);
// The canonical decomposition: x in [-90, 90] before wrapping, every angle in [0, 360)
glm::vec3 EulerDegreesFromQuat(glm::quat rotation);

}  // namespace engine
