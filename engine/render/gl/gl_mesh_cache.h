// The GPU copies of meshes: uploaded on first draw and again after a change, dropped once a
// mesh has not been drawn for a while (it may be gone; its id is never reused).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Mesh;

struct GpuMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  uint64_t version = 0;
  long long lastUsed = 0;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null when the mesh cannot be drawn; the problem is logged once per mesh
  const GpuMesh* Get(const Mesh& mesh, long long frame);
  void Sweep(long long frame);

 private:
  static void Release(GpuMesh& copy);

  std::unordered_map<uint64_t, GpuMesh> copies_;
  std::unordered_set<uint64_t> reported_;
};

}  // namespace engine
