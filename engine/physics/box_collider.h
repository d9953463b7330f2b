// A box collider: `size` is the full edge length along each local axis, around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size) {
    size_ = size;
    ShapeChanged();
  }
  ColliderShape shape() const override {
    return {.kind = ColliderShape::Kind::Box, .center = center(), .size = size_};
  }

  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("size", size_);
  }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
