// A round marker volume on the floor that knows whether the crowd marker stands on it.
#pragma once

#include "engine/scene/component.h"

class TriggerObject : public engine::Component {
 public:
  // World units; a unit disc volume is scaled to it
  float Radius = 0.5f;
  bool IsActivate = false;

  // Authoring: fits the object's scale to Radius
  void OnValidate();
  // Content sets Radius; the scale follows it as the authoring tools kept it
  void Awake() override { OnValidate(); }
  void Start() override { IsActivate = false; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("Radius", Radius);
    v("IsActivate", IsActivate);
  }
};
