/*
 * Holds the mesh arrays and raises version_ when they change, which also retires a shadow proxy
 * set for the earlier version. Setters do not check sizes against one another; Problem does that
 * once the arrays are complete. Bounds follow the vertices only when RecalculateBounds runs, and
 * SetTriangles calls it, so vertices go in before triangles.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <atomic>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Atomic, so that meshes made on several threads still get different ids.
std::atomic<uint64_t> nextMeshId{1};

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  ++version_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUVs(std::vector<glm::vec2> uv) {
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  RecalculateBounds();
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
  // Leftover indices short of a triangle are ignored, and triangles that point past the vertices
  // are skipped.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // The cross product's length is twice the area, which gives the weighting for free
    glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (glm::vec3& sum : sums) {
    float length = glm::length(sum);
    // A vertex with no triangles, or whose faces cancel out, gets straight up instead of a
    // division by zero.
    sum = length > 0.0f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  SetNormals(std::move(sums));
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 low = vertices_.front(), high = vertices_.front();
  for (const glm::vec3& vertex : vertices_) {
    low = glm::min(low, vertex);
    high = glm::max(high, vertex);
  }
  // Centre and half size: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3) for both.
  bounds_ = {(low + high) * 0.5f, (high - low) * 0.5f};
}

// Empty normals or uvs pass, and only the first problem found is returned.
std::optional<std::string> Mesh::Problem() const {
  if (!normals_.empty() && normals_.size() != vertices_.size()) {
    return fmt::format("{} normals for {} vertices", normals_.size(), vertices_.size());
  }
  if (!uv_.empty() && uv_.size() != vertices_.size()) {
    return fmt::format("{} texture coordinates for {} vertices", uv_.size(), vertices_.size());
  }
  if (triangles_.size() % 3 != 0) {
    return fmt::format("{} indices is not a whole number of triangles", triangles_.size());
  }
  for (uint32_t index : triangles_) {
    if (index >= vertices_.size()) {
      return fmt::format("index {} is past the {} vertices", index, vertices_.size());
    }
  }
  return std::nullopt;
}

}  // namespace engine
