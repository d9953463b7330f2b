// Draws its object's mesh filter mesh once per material (a mesh has a single triangle list, so
// a second material layers over the first). An empty or missing slot draws plain white.
#pragma once

#include <vector>

#include "engine/base/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Mesh;
class Resources;

class MeshRenderer : public Component {
 public:
  std::vector<Material*> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  Material* material() const { return materials.empty() ? nullptr : materials.front(); }
  void SetMaterial(Material* material);
  // The first slot made this renderer's own on the first call (a copy of what it held), so that
  // changing it leaves the other users of the shared material unchanged
  Material& OwnMaterial(Resources& resources);

  // The mesh to draw, null when the object has no filter or the filter no mesh
  Mesh* mesh() const;
  // World-space box around the drawn mesh; empty at the object's position without one
  Bounds bounds() const;

  template <class V>
  void Reflect(V& v) {
    v("materials", materials);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
  }

 private:
  Material* own_ = nullptr;
};

}  // namespace engine
