/*
 * Collects vertices and triangles in call order and hands them to the engine mesh later; indices
 * are resolved only in FillMesh.
 */
#include "core/tutorial/ui_mesh_builder.h"

#include "engine/ui/ui_mesh.h"

namespace Orvane::Core::Runtime::Tutorial {

void UiMeshBuilder::Clear() {
  vertices_.clear();
  // Emptied together with the vertices, since old indices would point into the new ones.
  triangles_.clear();
}

void UiMeshBuilder::AddVert(glm::vec2 position, glm::vec4 color, glm::vec2 uv) {
  vertices_.push_back({position, color, uv});
}

void UiMeshBuilder::AddTriangle(int a, int b, int c) {
  triangles_.push_back({a, b, c});
}

void UiMeshBuilder::FillMesh(engine::UiMesh& mesh) const {
  for (const Triangle& triangle : triangles_) {
    const glm::vec2 points[3] = {vertices_.at(triangle[0]).position,
                                 vertices_.at(triangle[1]).position,
                                 vertices_.at(triangle[2]).position};
    // The mesh receives positions and one colour; uv is not passed on.
    mesh.AddTriangle(points, vertices_.at(triangle[0]).color);
  }
}

}  // namespace Orvane::Core::Runtime::Tutorial
