/*
 * Flattens the level's parts onto one horizontal plane at the height of the level's root, keeping
 * their x and z, and works out the radius the crew needs to pass. That radius comes from the
 * crewmates' solid colliders, then the crowd marker's, then the nav mesh's default. The resulting
 * points feed the walk map, the probes for colliders and the view checks.
 */
#include "app/level_check/level_places.h"

#include <algorithm>
#include <cmath>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "actors/weapon_item.h"
#include "app/level_check/level_parts.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "mechanisms/finish_trigger.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/trap_trigger.h"

namespace app {
namespace {

// The reach of the solid colliders on a body's own object across the floor, 0 without any
float BodyRadius(const engine::GameObject& body) {
  float radius = 0.0f;
  // Mirrored objects have negative scale, which would otherwise turn a width negative.
  const glm::vec3 scale = glm::abs(body.transform().lossyScale());
  for (const auto& component : body.components()) {
    const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
    if (!collider || collider->isTrigger()) continue;
    const engine::ColliderShape shape = collider->shape();
    // A box counts by half its longer horizontal side: 1 × 2 × 0.6 at scale 1 gives 0.5. A round
    // shape grows with the larger horizontal scale: radius 0.5 at scale (1, 1, 2) gives 1.
    const float across = shape.kind == engine::ColliderShape::Kind::Box
                             ? std::max(shape.size.x * scale.x, shape.size.z * scale.z) / 2.0f
                             : shape.radius * std::max(scale.x, scale.z);
    radius = std::max(radius, std::abs(across));
  }
  return radius;
}

glm::vec3 OnFloor(glm::vec3 point, float floor) {
  return {point.x, floor, point.z};
}

template <class T>
void AddPlaces(const std::vector<const T*>& components, float floor, std::vector<Place>& out) {
  for (const T* component : components) {
    out.push_back({component, OnFloor(component->transform().position(), floor)});
  }
}

// The middle of the ship's trigger volume, which arriving crewmates must touch
glm::vec3 Entrance(const FinishTrigger& ship) {
  for (const auto& component : ship.gameObject().components()) {
    const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
    // The first trigger in component order decides; a ship without one falls back to its own
    // position.
    if (collider && collider->isTrigger()) {
      return ship.transform().TransformPoint(collider->shape().center);
    }
  }
  return ship.transform().position();
}

}  // namespace

std::vector<glm::vec3> LevelPlaces::Points() const {
  // The start goes in first, so the list is never empty, even for a level with nothing else in it.
  std::vector<glm::vec3> points{start};
  for (const auto* list : {&crewmates, &pickups, &plates, &guards, &ships}) {
    for (const Place& place : *list) points.push_back(place.at);
  }
  return points;
}

LevelPlaces FindLevelPlaces(const LevelParts& parts) {
  LevelPlaces places;
  places.floor = parts.root->transform().position().y;
  places.crowd = parts.crowd;
  places.start = OnFloor(parts.crowd->transform().position(), places.floor);
  for (const CrewmateHandler* crewmate : parts.crewmates) {
    places.crewRadius = std::max(places.crewRadius, BodyRadius(crewmate->gameObject()));
  }
  // Without crewmates the marker's own body has to get through
  if (places.crewRadius <= 0.0f) places.crewRadius = BodyRadius(parts.crowd->gameObject());
  // Reached when neither the crewmates nor the marker has a solid collider with any width.
  if (places.crewRadius <= 0.0f) places.crewRadius = engine::NavMeshSettings{}.agentRadius;
  AddPlaces(parts.crewmates, places.floor, places.crewmates);
  AddPlaces(parts.pickups, places.floor, places.pickups);
  AddPlaces(parts.laserPlates, places.floor, places.plates);
  // Laser and trap plates share one list, so the later checks treat them alike.
  AddPlaces(parts.trapPlates, places.floor, places.plates);
  AddPlaces(parts.imposters, places.floor, places.guards);
  for (const FinishTrigger* ship : parts.ships) {
    places.ships.push_back({ship, OnFloor(Entrance(*ship), places.floor)});
  }
  return places;
}

}  // namespace app
