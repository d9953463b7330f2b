// A sphere collider around `center`; the largest axis of the object's scale scales its radius.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  ColliderShape shape() const override {
    return {.kind = ColliderShape::Kind::Sphere, .center = center(), .radius = radius_};
  }

  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("radius", radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
