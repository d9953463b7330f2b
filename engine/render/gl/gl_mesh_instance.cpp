/*
 * Describes the per-instance record to GL as ten attributes, from one table of locations, sizes
 * and byte offsets. Both functions change the vertex array that is bound. Enabling and the divisor
 * are needed once per vertex array, while the pointers are set again whenever a draw starts at
 * another record.
 */
#include "engine/render/gl/gl_mesh_instance.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

// The records are read as tightly packed floats
static_assert(sizeof(MeshInstance) == 35 * sizeof(float));

constexpr GLuint kFirstLocation = 3;
constexpr GLuint kLocations = 10;

struct Attribute {
  GLuint location;
  GLint size;
  size_t offset;
};

// The matrices take one location per column
constexpr Attribute kAttributes[kLocations] = {
    {3, 4, offsetof(MeshInstance, model)},
    {4, 4, offsetof(MeshInstance, model) + 16},
    {5, 4, offsetof(MeshInstance, model) + 32},
    {6, 4, offsetof(MeshInstance, model) + 48},
    {7, 3, offsetof(MeshInstance, normalMatrix)},
    {8, 3, offsetof(MeshInstance, normalMatrix) + 12},
    {9, 3, offsetof(MeshInstance, normalMatrix) + 24},
    {10, 4, offsetof(MeshInstance, color)},
    {11, 4, offsetof(MeshInstance, uvTransform)},
    {12, 2, offsetof(MeshInstance, flags)},
};

}  // namespace

void EnableInstanceAttributes() {
  for (GLuint location = kFirstLocation; location < kFirstLocation + kLocations; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
}

void PointInstanceAttributes(size_t first) {
  // Record 2 starts at byte 280, as a record is 35 floats or 140 bytes; the second column of its
  // model matrix is then at 296.
  const size_t base = first * sizeof(MeshInstance);
  for (const Attribute& attribute : kAttributes) {
    glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(sizeof(MeshInstance)),
                          reinterpret_cast<const void*>(base + attribute.offset));
  }
}

}  // namespace engine
