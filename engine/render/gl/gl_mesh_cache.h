// The GPU copies of meshes: uploaded on first draw and again after a change, into the same
// buffers (a mesh rebuilt every frame, as a view cone is, makes no new GL objects), dropped once
// a mesh has not been drawn for a while (it may be gone; its id is never reused).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/render/gl/gl_stream_buffer.h"

namespace engine {

class GlState;
class Mesh;

struct GpuMesh {
  unsigned vertexArray = 0;
  GlStreamBuffer vertexBuffer;
  GlStreamBuffer indexBuffer;
  int indexCount = 0;
  // Of the vertices, in the mesh's own space
  Bounds bounds;
  uint64_t id = 0;
  uint64_t version = 0;
  long long lastUsed = 0;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null when the mesh cannot be drawn; the problem is logged once per mesh. An upload leaves
  // the copy's vertex array bound.
  const GpuMesh* Get(const Mesh& mesh, long long frame, GlState& state);
  void Sweep(long long frame);

 private:
  struct Vertex;
  void Upload(const Mesh& mesh, GpuMesh& copy, GlState& state);

  // The copies stay where they are while the map grows, so draws may hold them for a frame
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> copies_;
  std::unordered_set<uint64_t> reported_;
  // Interleaved vertices of the mesh being uploaded, kept for the next upload
  std::vector<float> staging_;
};

}  // namespace engine
