#include "engine/render/gl/gl_dynamic_geometry.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

GlDynamicGeometry::~GlDynamicGeometry() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
}

void GlDynamicGeometry::Create() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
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

void GlDynamicGeometry::Draw(const std::vector<DynamicVertex>& triangles) {
  if (triangles.empty()) return;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A fresh store each draw lets the driver keep the previous one in flight
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(DynamicVertex)),
               triangles.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
  glBindVertexArray(0);
}

void GlDynamicGeometry::AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                                glm::vec4 color) {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AddQuad(out, corners, uvs, color);
}

void GlDynamicGeometry::AddQuad(std::vector<DynamicVertex>& out, const glm::vec3 (&corners)[4],
                                const glm::vec2 (&uvs)[4], glm::vec4 color) {
  for (int index : {0, 1, 2, 0, 2, 3}) out.push_back({corners[index], color, uvs[index]});
}

}  // namespace engine
