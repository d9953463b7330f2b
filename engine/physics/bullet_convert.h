// Conversions between GLM's and Bullet's vectors and rotations, for the physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBullet(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
