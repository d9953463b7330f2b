/*
 * Keeps a flag that follows the crowd marker in and out, and sizes the volume from Radius.
 */
#include "mechanisms/trigger_object.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "vocabulary/collision_tags.h"

void TriggerObject::OnValidate() {
  // A Radius of 1.5 gives a scale of 3 by 3; the height stays 1.
  transform().SetLocalScale({2.0f * Radius, 1.0f, 2.0f * Radius});
}

void TriggerObject::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() == Tags::Player) IsActivate = true;
}

void TriggerObject::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().tag() == Tags::Player) IsActivate = false;
}
