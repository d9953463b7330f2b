// What every pressure plate does: the crowd marker or an enemy's trigger volume sinks it ("Down")
// and, leaving, lets it rise ("Up"); crewmates walk over it. What the ends of its sinking and
// rising do (gates toggle, traps rise) is the plate's own, called by its animation events.
#pragma once

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"

class WiringCheck;

class PressurePlate : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> MeshButton;
  engine::Ref<engine::Animator> AnimController;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("MeshButton", MeshButton);
    v("AnimController", AnimController);
  }

 protected:
  // The wiring a plate needs to be pressed at all: its volume and its animator
  void RequirePlateWiring(WiringCheck& wiring) const;
  // The plate's own debug log line for `by` stepping on (`pressed`) or off: a press is logged
  // before the plate is told to sink, a release after it is told to rise
  virtual void LogContact(const engine::Collider& by, bool pressed) = 0;
};
