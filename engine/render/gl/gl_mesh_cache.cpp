#include "engine/render/gl/gl_mesh_cache.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Frames a copy is kept without being drawn
constexpr long long kKeepFrames = 120;

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

void Upload(const Mesh& mesh, GpuMesh& copy) {
  std::vector<MeshVertex> vertices(mesh.vertices().size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh.vertices()[i];
    vertices[i].normal = mesh.normals().empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : mesh.normals()[i];
    vertices[i].uv = mesh.uv().empty() ? glm::vec2(0.0f) : mesh.uv()[i];
  }
  glBindVertexArray(copy.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
               mesh.triangles().data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  copy.indexCount = static_cast<int>(mesh.triangles().size());
  copy.version = mesh.version();
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [id, copy] : copies_) Release(copy);
}

void GlMeshCache::Release(GpuMesh& copy) {
  glDeleteVertexArrays(1, &copy.vertexArray);
  glDeleteBuffers(1, &copy.vertexBuffer);
  glDeleteBuffers(1, &copy.indexBuffer);
}

const GpuMesh* GlMeshCache::Get(const Mesh& mesh, long long frame) {
  auto found = copies_.find(mesh.id());
  if (found != copies_.end() && found->second.version == mesh.version()) {
    found->second.lastUsed = frame;
    return &found->second;
  }
  if (auto problem = mesh.Problem()) {
    if (reported_.insert(mesh.id()).second) {
      Log::Error(fmt::format("Cannot draw the mesh '{}': {}", mesh.name(), *problem));
    }
    return nullptr;
  }
  if (found == copies_.end()) {
    GpuMesh created;
    glGenVertexArrays(1, &created.vertexArray);
    glGenBuffers(1, &created.vertexBuffer);
    glGenBuffers(1, &created.indexBuffer);
    found = copies_.emplace(mesh.id(), created).first;
  }
  Upload(mesh, found->second);
  found->second.lastUsed = frame;
  return &found->second;
}

void GlMeshCache::Sweep(long long frame) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      Release(it->second);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
