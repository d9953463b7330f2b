// A capsule collider: `height` is the total length along the local axis `direction`
// (0 = x, 1 = y, 2 = z), caps included; a height below twice the radius makes it a sphere.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }
  int direction() const { return direction_; }
  void SetDirection(int direction) {
    direction_ = direction;
    ShapeChanged();
  }
  ColliderShape shape() const override {
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center(),
            .radius = radius_,
            .height = height_,
            .direction = direction_};
  }

  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
