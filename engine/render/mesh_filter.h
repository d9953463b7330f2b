// Which mesh an object's mesh renderer draws: a shared mesh by name (the primitives "Box",
// "Sphere", "Capsule", "Cylinder" and "Plane" always exist) or a mesh of its own built by code.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* sharedMesh = nullptr;

  // The filter's own mesh if it has one, else the shared mesh
  Mesh* mesh() const { return ownMesh_ ? ownMesh_.get() : sharedMesh; }
  // Made empty on first use and drawn from then on; a clone does not copy it, its code builds
  // its own
  Mesh& OwnMesh();

  template <class V>
  void Reflect(V& v) {
    v("mesh", sharedMesh);
  }

 private:
  std::unique_ptr<Mesh> ownMesh_;
};

}  // namespace engine
