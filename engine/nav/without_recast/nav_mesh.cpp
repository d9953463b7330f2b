// NavMesh for a build made without Recast and Detour (the browser build, where Debian's mirror
// gives no source of them to compile): no mesh is ever built, so a level's nav mesh surface
// reports why and its agents stay still, as they do on a mesh that cannot be built.
#include "engine/nav/nav_mesh.h"

namespace engine {

void NavGeometry::AddTriangle(int a, int b, int c, bool isGround) {
  triangles.insert(triangles.end(), {a, b, c});
  ground.push_back(isGround);
}

struct NavMesh::Detour {};

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry&, const NavMeshSettings&,
                                        std::string& error) {
  error = "this build of the game has no navigation meshes (it was made without Recast)";
  return nullptr;
}

NavPath NavMesh::FindPath(glm::vec3, glm::vec3) const {
  return {};
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3) const {
  return std::nullopt;
}

int NavMesh::polygonCount() const {
  return 0;
}

}  // namespace engine
