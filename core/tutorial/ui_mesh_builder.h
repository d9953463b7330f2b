// A UI graphic's geometry as indexed vertices and triangles, filled before it is drawn so that
// the order of both can be read back.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class UiMesh;
}

namespace Orvane::Core::Runtime::Tutorial {

struct UiMeshVertex {
  // The graphic's own space: canvas units from its pivot, y up
  glm::vec2 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};

  friend bool operator==(const UiMeshVertex&, const UiMeshVertex&) = default;
};

class UiMeshBuilder {
 public:
  using Triangle = std::array<int, 3>;

  void Clear();
  void AddVert(glm::vec2 position, glm::vec4 color, glm::vec2 uv);
  // Indices of vertices added before
  void AddTriangle(int a, int b, int c);

  const std::vector<UiMeshVertex>& vertices() const { return vertices_; }
  const std::vector<Triangle>& triangles() const { return triangles_; }

  // Each triangle in order, in the colour of its first vertex; throws std::out_of_range on an
  // index with no vertex
  void FillMesh(engine::UiMesh& mesh) const;

 private:
  std::vector<UiMeshVertex> vertices_;
  std::vector<Triangle> triangles_;
};

}  // namespace Orvane::Core::Runtime::Tutorial
