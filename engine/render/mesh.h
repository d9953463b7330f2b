// Triangle geometry for mesh renderers: vertex positions, normals, texture coordinates and
// indices, plus the primitive shapes built at run time. Front faces wind clockwise seen from
// outside (left-handed), so a triangle's normal is cross(b - a, c - a).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/scene/asset.h"

namespace engine {

// Sizes as content authors expect them: a 1-unit box, a sphere 1 unit across, a capsule and a
// cylinder 2 high and 1 across along y, a 10 x 10 plane facing up
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

class Mesh : public Asset {
 public:
  Mesh();

  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  // A coarser copy of a round primitive for drawing shadows, null for the flat-sided ones
  static std::unique_ptr<Mesh> CreateShadowProxy(PrimitiveType type);
  static std::string_view PrimitiveName(PrimitiveType type);
  static constexpr PrimitiveType kPrimitives[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                                  PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                                  PrimitiveType::Plane};

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  // Three indices per triangle
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }

  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUVs(std::vector<glm::vec2> uv);
  // Also recalculates the bounds, so that code-built meshes never carry stale ones
  void SetTriangles(std::vector<uint32_t> triangles);
  void Clear();
  // Rebuilds the arrays in place, keeping their storage, for meshes remade every frame: `edit`
  // gets the vertices, normals and triangles to change; the uvs are dropped. Recalculates the
  // bounds and counts as one change.
  template <class Edit>
  void EditArrays(Edit&& edit) {
    edit(vertices_, normals_, triangles_);
    uv_.clear();
    RecalculateBounds();
    ++version_;
  }

  // Smooth normals from the triangles around each vertex, weighted by triangle area
  void RecalculateNormals();
  void RecalculateBounds();

  // Why the arrays cannot be drawn (index out of range, normals or uvs not one per vertex, an
  // index count not a multiple of three); nullopt when they can
  std::optional<std::string> Problem() const;

  // Never shared by two meshes, even after one is gone; renderers key their copies by it
  uint64_t id() const { return id_; }
  // Changes whenever the arrays change, so renderers know to upload them again
  uint64_t version() const { return version_; }

  // What a renderer may draw in this mesh's place into a shadow map, where the filter blurs
  // the difference; forgotten once the arrays change
  const Mesh* shadowProxy() const { return proxyVersion_ == version_ ? shadowProxy_ : nullptr; }
  void SetShadowProxy(const Mesh* proxy) {
    shadowProxy_ = proxy;
    proxyVersion_ = version_;
  }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t id_;
  uint64_t version_ = 0;
  const Mesh* shadowProxy_ = nullptr;
  uint64_t proxyVersion_ = 0;
};

}  // namespace engine
