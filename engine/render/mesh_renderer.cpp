/*
 * Edits the first material slot and works out the drawn mesh and its box anew on each call.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/transform.h"

namespace engine {

void MeshRenderer::SetMaterial(Material* material) {
  if (materials.empty()) {
    materials.push_back(material);
  } else {
    materials.front() = material;
  }
}

Material& MeshRenderer::OwnMaterial(Resources& resources) {
  // With no material set, the slot and own_ are both null and compare equal, hence the first test.
  // Another material put into the slot later is copied afresh.
  if (!own_ || material() != own_) {
    own_ = &CopyMaterial(material(), resources);
    SetMaterial(own_);
  }
  return *own_;
}

Mesh* MeshRenderer::mesh() const {
  auto* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* drawn = mesh();
  if (!drawn) return {transform().position(), glm::vec3(0.0f)};
  return drawn->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
