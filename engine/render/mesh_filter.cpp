/*
 * Creates the filter's private mesh on demand; the filter owns it, so the reference must not
 * outlive the filter.
 */
#include "engine/render/mesh_filter.h"

namespace engine {

Mesh& MeshFilter::OwnMesh() {
  if (!ownMesh_) ownMesh_ = std::make_unique<Mesh>();
  return *ownMesh_;
}

}  // namespace engine
