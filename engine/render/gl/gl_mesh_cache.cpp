/*
 * Keeps one vertex array with vertex and index buffers per mesh id and refreshes it when the
 * mesh's version differs. Get finds or makes the copy, has Upload interleave the mesh's data into
 * a shared staging array, and stamps the copy with the frame number. Sweep compares these stamps
 * with the current frame and drops stale copies, so a pointer from Get is good only until Sweep
 * drops its copy.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/log.h"
#include "engine/render/gl/gl_mesh_instance.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Frames a copy is kept without being drawn
constexpr long long kKeepFrames = 120;
// Position, normal, uv
constexpr size_t kVertexFloats = 8;

// Records the layout in the bound vertex array: a stride of 32 bytes, with the position at 0, the
// normal at 12 and the uv at 24.
void DescribeVertices(const GpuMesh& copy) {
  glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer.id());
  const auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  EnableInstanceAttributes();
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [id, copy] : copies_) glDeleteVertexArrays(1, &copy->vertexArray);
}

void GlMeshCache::Upload(const Mesh& mesh, GpuMesh& copy, GlState& state) {
  const auto& positions = mesh.vertices();
  staging_.resize(positions.size() * kVertexFloats);
  for (size_t i = 0; i < positions.size(); ++i) {
    // A mesh without normals gets ones pointing up, and one without uv gets zeros; otherwise the
    // arrays are read with the vertex's index and must be as long as the positions.
    const glm::vec3 normal =
        mesh.normals().empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : mesh.normals()[i];
    const glm::vec2 uv = mesh.uv().empty() ? glm::vec2(0.0f) : mesh.uv()[i];
    float* out = &staging_[i * kVertexFloats];
    out[0] = positions[i].x;
    out[1] = positions[i].y;
    out[2] = positions[i].z;
    out[3] = normal.x;
    out[4] = normal.y;
    out[5] = normal.z;
    out[6] = uv.x;
    out[7] = uv.y;
  }
  state.BindVertexArray(copy.vertexArray);
  // Read before the upload: a capacity of 0 tells that this vertex array has no attribute layout
  // yet.
  const size_t oldVertexCapacity = copy.vertexBuffer.capacity();
  copy.vertexBuffer.Upload(GL_ARRAY_BUFFER, staging_.data(), staging_.size() * sizeof(float));
  // The element buffer binding belongs to the vertex array
  copy.indexBuffer.Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.triangles().data(),
                          mesh.triangles().size() * sizeof(uint32_t));
  if (oldVertexCapacity == 0) DescribeVertices(copy);
  copy.indexCount = static_cast<int>(mesh.triangles().size());
  copy.bounds = mesh.bounds();
  copy.version = mesh.version();
}

const GpuMesh* GlMeshCache::Get(const Mesh& mesh, long long frame, GlState& state) {
  auto found = copies_.find(mesh.id());
  if (found != copies_.end() && found->second->version == mesh.version()) {
    found->second->lastUsed = frame;
    return found->second.get();
  }
  // Checked only when there is no current copy; a changed mesh with a problem gives null even
  // though its older copy is still in the map.
  if (auto problem = mesh.Problem()) {
    if (reported_.insert(mesh.id()).second) {
      Log::Error(fmt::format("Cannot draw the mesh '{}': {}", mesh.name(), *problem));
    }
    return nullptr;
  }
  if (found == copies_.end()) {
    auto created = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &created->vertexArray);
    created->id = mesh.id();
    found = copies_.emplace(mesh.id(), std::move(created)).first;
  }
  Upload(mesh, *found->second, state);
  found->second->lastUsed = frame;
  return found->second.get();
}

void GlMeshCache::Sweep(long long frame) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    // A copy last used in frame 10 survives frame 130 and goes in frame 131.
    if (frame - it->second->lastUsed > kKeepFrames) {
      glDeleteVertexArrays(1, &it->second->vertexArray);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
