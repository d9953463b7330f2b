/*
 * Turns triangles built on the CPU into ranges of one vertex buffer that can be drawn on their
 * own. AddQuad only appends to the caller's vector, so a caller gets a draw's range from the
 * vector's size before and after; Upload then sends the whole vector, and Draw takes a range of
 * it. Create must have run, with a GL context current, before the first Draw.
 */
#include "engine/render/gl/gl_dynamic_geometry.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/gl/gl_state.h"

namespace engine {

GlDynamicGeometry::~GlDynamicGeometry() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlDynamicGeometry::Create() {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  // A first store, so that the attributes have a buffer to point into
  vertexBuffer_.Upload(GL_ARRAY_BUFFER, nullptr, 0);
  const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
  glBindVertexArray(0);
}

void GlDynamicGeometry::Upload(const std::vector<DynamicVertex>& vertices) {
  // With no vertices the buffer keeps its earlier contents; a range with a count of 0 is then
  // skipped by Draw.
  if (vertices.empty()) return;
  vertexBuffer_.Upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(DynamicVertex));
}

void GlDynamicGeometry::Draw(GlState& state, int first, int count) {
  if (count <= 0) return;
  state.BindVertexArray(vertexArray_);
  state.DrawArrays(first, count);
}

void GlDynamicGeometry::AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                                glm::vec4 color) {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AddQuad(out, corners, uvs, color);
}

void GlDynamicGeometry::AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                                const glm::vec2 (&uvs)[4], glm::vec4 color) {
  // Both triangles share the diagonal from corner 0 to corner 2. A quad adds six vertices, as
  // there is no index buffer.
  for (int index : {0, 1, 2, 0, 2, 3}) out.push_back({corners[index], color, uvs[index]});
}

}  // namespace engine
