// What an instanced mesh draw gives each of its instances: the placement and the material's
// look, read by the mesh and depth programs from the attributes after the vertex's own.
#pragma once

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct MeshInstance {
  // Model to world; model to the light's clip space in the shadow pass
  glm::mat4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  glm::vec4 color{1.0f};
  // Texture scale in xy, offset in zw
  glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
  // Lit, receives shadows: 1 or 0
  glm::vec2 flags{0.0f};
};

// Attribute locations 3 to 12, one step per instance: called once on a mesh's vertex array
void EnableInstanceAttributes();
// Points the bound vertex array's instance attributes at the instance buffer, which must be
// bound to GL_ARRAY_BUFFER, from its `first` record on (no base instance in GLES 3 / WebGL2)
void PointInstanceAttributes(size_t first);

}  // namespace engine
