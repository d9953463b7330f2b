// Triangles built on the CPU every frame (line ribbons, particle quads): the frame's triangles
// of every such draw go up in one upload, and each draw takes its range of them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/gl/gl_stream_buffer.h"

namespace engine {

class GlState;

struct DynamicVertex {
  glm::vec3 position;
  glm::vec4 color;
  glm::vec2 uv;
};

class GlDynamicGeometry {
 public:
  GlDynamicGeometry() = default;
  ~GlDynamicGeometry();
  GlDynamicGeometry(const GlDynamicGeometry&) = delete;
  GlDynamicGeometry& operator=(const GlDynamicGeometry&) = delete;

  void Create();
  // Replaces what the buffer holds with this frame's vertices
  void Upload(const std::vector<DynamicVertex>& vertices);
  // Draws `count` uploaded vertices from `first` on, as a triangle list, with the program in use
  void Draw(GlState& state, int first, int count);

  // Two triangles covering a quad, with uv (0,0) at the first corner and (1,1) at the third
  static void AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                      glm::vec4 color);
  // The same with the texture coordinates of each corner
  static void AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                      const glm::vec2 (&uvs)[4], glm::vec4 color);

 private:
  unsigned vertexArray_ = 0;
  GlStreamBuffer vertexBuffer_;
};

}  // namespace engine
