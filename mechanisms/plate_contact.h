// Who presses a pressure plate: the crowd marker and enemies' trigger volumes, never a crewmate.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "vocabulary/collision_tags.h"

inline bool PressesPlate(const engine::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  return tag == Tags::Player || tag == Tags::TriggerEnemy;
}
