/*
 * Turns every enabled, awake FieldOfView under a guard into a ViewCone, a plain record of origin,
 * facings, reach, half opening and obstacle layers, and answers sight questions from that record.
 * FindViewCones makes the records; Sees tests one point, and AddSeenGround sweeps the bearings and
 * adds the seen area to a nav geometry. Both ask InOpening whether a direction lies in the opening
 * at some facing, then cast a ray in the physics world they are given, so walls cut the view only
 * if that world holds them.
 */
#include "app/level_check/view_cones.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/field_of_view/field_of_view.h"
#include "actors/imposter_handler.h"
#include "app/level_check/level_parts.h"
#include "engine/base/euler.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace app {
namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
// Bearings the seen ground is cut into
constexpr int kBearings = 720;

// Degrees between two unit vectors; 0 when either has no length, as the cone's scan has it
float AngleBetween(glm::vec3 a, glm::vec3 b) {
  // Normalizing a vector of no length would give NaN. The limit is on the squared length, so it
  // means shorter than 0.00001.
  if (glm::dot(a, a) < 1e-10f || glm::dot(b, b) < 1e-10f) return 0.0f;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
         engine::kRadToDeg;
}

// The guard's sweep turns its own rotation from where it stands to the world yaw `Angle` and
// back, the shorter way round, and the cone turns with it
std::vector<glm::vec3> Facings(const ImposterHandler& guard, const FieldOfView& cone) {
  const glm::quat from = guard.transform().rotation();
  if (!guard.IsRotation) return {cone.transform().rotation() * kForward};
  // The cone's rotation as seen from the guard. Multiplied after each step of the sweep it keeps
  // the cone's mounting, and at step 0 it gives back the cone's present rotation.
  const glm::quat onGuard = glm::inverse(from) * cone.transform().rotation();
  const glm::quat to = engine::QuatFromEulerDegrees({0.0f, guard.Angle, 0.0f});
  // The dot product is the cosine of half the turn, hence the doubling. A quaternion and its
  // negative are the same rotation, so abs picks the shorter arc, 180 degrees at most. A quarter
  // turn has a dot of about 0.707, so 45 doubled is 90 degrees, 90 steps and 91 facings.
  const float arc =
      2.0f * std::acos(std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f)) * engine::kRadToDeg;
  // At least one step, since a guard already at its yaw has an arc of 0 and t would divide by
  // zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(arc)));
  std::vector<glm::vec3> facings;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    facings.push_back(glm::slerp(from, to, t) * onGuard * kForward);
  }
  return facings;
}

bool InOpening(const ViewCone& cone, glm::vec3 direction) {
  return std::any_of(cone.facings.begin(), cone.facings.end(), [&](glm::vec3 facing) {
    // A direction exactly on the edge is outside: with a half angle of 45 degrees, 44.9 is in and
    // 45 is not.
    return AngleBetween(facing, direction) < cone.halfAngle;
  });
}

}  // namespace

std::vector<ViewCone> FindViewCones(const LevelParts& parts) {
  std::vector<ViewCone> cones;
  for (const ImposterHandler* guard : parts.imposters) {
    for (const FieldOfView* cone : guard->gameObject().GetComponentsInChildren<FieldOfView>(true)) {
      if (!cone->enabled() || !AwakeWithLevel(cone->gameObject(), *parts.root)) continue;
      cones.push_back({guard, cone, cone->transform().position(), Facings(*guard, *cone),
                       cone->viewRadius, cone->viewAngle / 2.0f, cone->obstacleMask});
    }
  }
  return cones;
}

bool Sees(const ViewCone& cone, glm::vec3 point, engine::PhysicsWorld& physics) {
  const glm::vec3 offset = point - cone.origin;
  const float distance = glm::length(offset);
  if (distance > cone.radius) return false;
  // Too near to have a usable direction, so the point counts as seen whatever the opening or
  // walls.
  if (distance < 1e-5f) return true;
  const glm::vec3 direction = offset / distance;
  // The ray stops at the point, so a wall behind it does not hide it.
  return InOpening(cone, direction) &&
         !physics.Raycast(cone.origin, direction, distance, cone.obstacleMask);
}

void AddSeenGround(const ViewCone& cone, float height, engine::PhysicsWorld& physics,
                   engine::NavGeometry& geometry) {
  // Each bearing the cone sees, where its sight along it ends; none for a bearing it does not
  std::vector<int> ends(kBearings, -1);
  // Rays start at the cone's own height, while the outline they give is laid flat at `height`.
  const glm::vec3 origin{cone.origin.x, height, cone.origin.z};
  for (int bearing = 0; bearing < kBearings; ++bearing) {
    // Half a degree per bearing, from +Z towards +X: bearing 180 is 90 degrees, which is +X.
    const float yaw = 2.0f * glm::pi<float>() * static_cast<float>(bearing) / kBearings;
    const glm::vec3 direction{std::sin(yaw), 0.0f, std::cos(yaw)};
    if (!InOpening(cone, direction)) continue;
    float reach = cone.radius;
    if (auto hit = physics.Raycast(cone.origin, direction, cone.radius, cone.obstacleMask)) {
      reach = hit->distance;
    }
    // Taken before the push, so it is the index of the vertex added next.
    ends[bearing] = static_cast<int>(geometry.vertices.size());
    geometry.vertices.push_back(origin + direction * reach);
  }
  // Leaves the geometry untouched, without a lone centre vertex, when no bearing is seen.
  if (std::none_of(ends.begin(), ends.end(), [](int end) { return end >= 0; })) return;
  const int centre = static_cast<int>(geometry.vertices.size());
  geometry.vertices.push_back(origin);
  for (int bearing = 0; bearing < kBearings; ++bearing) {
    // The last bearing, 719, joins up with 0, which closes a full circle. A triangle needs both
    // neighbours seen, so gaps between facings stay open: bearings 10 to 20 alone give 10
    // triangles.
    const int next = (bearing + 1) % kBearings;
    if (ends[bearing] >= 0 && ends[next] >= 0) {
      geometry.AddTriangle(centre, ends[bearing], ends[next], false);
    }
  }
}

}  // namespace app
