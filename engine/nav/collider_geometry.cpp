/*
 * Turns colliders and ground rectangles into triangles appended to one NavGeometry. Boxes keep
 * their exact corners, while spheres and capsules go through AddPrism. Each shape notes the vertex
 * count before adding its own and indexes from there, so shapes can be added in any order.
 * Obstacle triangles carry a false ground flag and ground triangles a true one, which later
 * decides what can be walked on.
 */
#include "engine/nav/collider_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// With 8 sides the prism's corners lie at radius / cos(22.5°), about 1.08 times the radius. Each
// prism costs 16 vertices and 28 triangles.
constexpr int kPrismSides = 8;

void AddBox(const Transform& transform, const ColliderShape& shape, NavGeometry& geometry) {
  const int first = static_cast<int>(geometry.vertices.size());
  const glm::mat4& toWorld = transform.localToWorldMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of `corner` picks a side on one axis: corner 5 is binary 101, so x and z are
    // positive and y is negative.
    const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                         corner & 4 ? 1.0f : -1.0f};
    geometry.vertices.push_back(
        glm::vec3(toWorld * glm::vec4(shape.center + sign * shape.size * 0.5f, 1.0f)));
  }
  // Two triangles per face, by corner bits: x = 1, y = 2, z = 4
  static constexpr std::array<std::array<int, 3>, 12> kFaces{{{0, 2, 3},
                                                              {0, 3, 1},
                                                              {4, 5, 7},
                                                              {4, 7, 6},
                                                              {0, 1, 5},
                                                              {0, 5, 4},
                                                              {2, 6, 7},
                                                              {2, 7, 3},
                                                              {0, 4, 6},
                                                              {0, 6, 2},
                                                              {1, 3, 7},
                                                              {1, 7, 5}}};
  for (const auto& face : kFaces) {
    geometry.AddTriangle(first + face[0], first + face[1], first + face[2], false);
  }
}

// A prism along `axis` from `a` to `b` whose sides circle `radius`, closed at both ends
void AddPrism(glm::vec3 a, glm::vec3 b, glm::vec3 axis, float radius, NavGeometry& geometry) {
  // Crossing `axis` with a nearly parallel vector gives almost zero length, which cannot be
  // normalised, so a mostly vertical axis is crossed with x instead of y.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  // Already of unit length, provided that `axis` is, since `u` is perpendicular to it.
  const glm::vec3 w = glm::cross(axis, u);
  // The sides touch the circle from outside, so the prism never cuts into the round shape
  const float outer = radius / std::cos(glm::pi<float>() / kPrismSides);
  const int first = static_cast<int>(geometry.vertices.size());
  for (int i = 0; i < kPrismSides; ++i) {
    const float angle = 2.0f * glm::pi<float>() * i / kPrismSides;
    const glm::vec3 offset = (u * std::cos(angle) + w * std::sin(angle)) * outer;
    // The two rings are interleaved: corner i of the `a` end is at first + 2 * i, and its partner
    // at the `b` end is one further.
    geometry.vertices.push_back(a + offset);
    geometry.vertices.push_back(b + offset);
  }
  for (int i = 0; i < kPrismSides; ++i) {
    const int j = (i + 1) % kPrismSides;
    geometry.AddTriangle(first + 2 * i, first + 2 * j, first + 2 * j + 1, false);
    geometry.AddTriangle(first + 2 * i, first + 2 * j + 1, first + 2 * i + 1, false);
  }
  // Each end is a fan of six triangles from the ring's first corner. The second fan swaps its last
  // two corners so that the ends face opposite ways.
  for (int i = 1; i + 1 < kPrismSides; ++i) {
    geometry.AddTriangle(first, first + 2 * i, first + 2 * (i + 1), false);
    geometry.AddTriangle(first + 1, first + 2 * (i + 1) + 1, first + 2 * i + 1, false);
  }
}

// Round shapes scale as the physics world scales them: the largest axis for a sphere, the
// larger cross axis for a capsule's radius
void AddRound(const Transform& transform, const ColliderShape& shape, NavGeometry& geometry) {
  // A mirrored object has negative scale, which would otherwise give a negative radius or height.
  const glm::vec3 scale = glm::abs(transform.lossyScale());
  const glm::vec3 center = transform.TransformPoint(shape.center);
  if (shape.kind == ColliderShape::Kind::Sphere) {
    const float radius = std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z});
    // A sphere looks the same however it is turned, so its prism stands upright and ignores the
    // rotation. With radius 0.5 and scale (1, 2, 1) it has radius 1 and reaches 1 above and below
    // the centre.
    const glm::vec3 up{0.0f, radius, 0.0f};
    AddPrism(center - up, center + up, {0.0f, 1.0f, 0.0f}, radius, geometry);
    return;
  }
  // A direction outside 0 to 2 is taken as y.
  const int axisIndex = shape.direction >= 0 && shape.direction <= 2 ? shape.direction : 1;
  const float radius =
      std::abs(shape.radius) * std::max(scale[(axisIndex + 1) % 3], scale[(axisIndex + 2) % 3]);
  // The height includes the round ends, so it cannot be less than twice the radius: at scale 1,
  // height 0.5 with radius 0.5 gives a half of 0.5, not 0.25.
  const float half = std::max(std::abs(shape.height) * scale[axisIndex] * 0.5f, radius);
  glm::vec3 local{0.0f};
  local[axisIndex] = 1.0f;
  const glm::vec3 axis = glm::normalize(transform.rotation() * local);
  AddPrism(center - axis * half, center + axis * half, axis, radius, geometry);
}

}  // namespace

// A body or an agent found by the upward search can move the collider, and triangles built into
// the mesh would stay behind where it had stood.
bool IsStaticObstacle(const Collider& collider) {
  return collider.enabled() && !collider.isTrigger() &&
         !collider.GetComponentInParent<Rigidbody>() && !collider.GetComponentInParent<NavAgent>();
}

void AddObstacle(const Collider& collider, NavGeometry& geometry) {
  const ColliderShape shape = collider.shape();
  if (shape.kind == ColliderShape::Kind::Box) {
    AddBox(collider.transform(), shape, geometry);
  } else {
    AddRound(collider.transform(), shape, geometry);
  }
}

// The y of `min` and `max` is world z. `min` must be the lower on both axes: with just one pair
// swapped the normal points down, and Recast does not mark the rectangle walkable.
void AddGround(glm::vec2 min, glm::vec2 max, float height, NavGeometry& geometry) {
  const int first = static_cast<int>(geometry.vertices.size());
  geometry.vertices.insert(geometry.vertices.end(), {{min.x, height, min.y},
                                                     {min.x, height, max.y},
                                                     {max.x, height, max.y},
                                                     {max.x, height, min.y}});
  // Wound so that Recast sees the normal pointing up
  geometry.AddTriangle(first, first + 1, first + 2, true);
  geometry.AddTriangle(first, first + 2, first + 3, true);
}

}  // namespace engine
