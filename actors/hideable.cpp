/*
 * Switches the object's mesh renderer on and off; without a renderer both calls do nothing.
 */
#include "actors/hideable.h"

#include "engine/render/mesh_renderer.h"

void Hideable::OnFOVEnter() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
}

void Hideable::OnFOVLeave() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}
