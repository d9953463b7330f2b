/*
 * Draws UI batches over the frame with one program, one vertex array and one vertex buffer. Draw
 * joins the batches' vertices into a single upload, then issues one draw per batch with its glyph
 * atlas or content image bound to unit 0. Font textures are made on first use and owned here,
 * while image textures belong to the GlTextureCache passed in. Create must succeed before Draw.
 */
#include "engine/render/gl/gl_ui_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

// Written as "#version 330 core" within what GLSL ES 3.00 also accepts
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;

uniform mat4 uProjection;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;

void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// vShape holds the half size in xy, the corner radius in z and the ring width in w; x at 0 means
// no mask. With half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12) and distance
// 0, so coverage is 0.5: the edge fades over one unit of vLocal. A ring 2 wide fades out again
// around distance -2.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;

uniform sampler2D uTexture;

out vec4 fragColor;

// Signed distance to a rounded rectangle centred on the origin: negative inside
float RoundedBoxDistance(vec2 point, vec2 halfSize, float radius) {
  vec2 q = abs(point) - halfSize + vec2(radius);
  return min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - radius;
}

void main() {
  vec4 color = vColor * texture(uTexture, vUv);
  if (vShape.x > 0.0) {
    float distance = RoundedBoxDistance(vLocal, vShape.xy, vShape.z);
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    // A ring keeps the band within its width of the edge
    if (vShape.w > 0.0) coverage *= clamp(distance + vShape.w + 0.5, 0.0, 1.0);
    color.a *= coverage;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

}  // namespace

GlUiRenderer::~GlUiRenderer() {
  for (auto& [atlas, texture] : fonts_) glDeleteTextures(1, &texture);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool GlUiRenderer::Create() {
  if (!program_.Build("ui", kUiVertex, kUiFragment)) return false;
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  // The empty upload makes the buffer object and leaves it bound, since glVertexAttribPointer
  // records the buffer bound at that moment. Later uploads refill the same object, so the
  // attributes are set only once.
  vertexBuffer_.Upload(GL_ARRAY_BUFFER, nullptr, 0);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 4, offsetof(UiVertex, shape));
  glBindVertexArray(0);
  // Setting a uniform needs the program in use; the sampler's unit then stays with the program.
  glUseProgram(program_.id());
  program_.Set("uTexture", 0);
  return true;
}

unsigned GlUiRenderer::FontTexture(const FontAtlas& atlas) {
  // Keyed by the atlas's address, and its coverage is read only on the first call, so the atlas
  // must stay in place and unchanged.
  if (auto it = fonts_.find(&atlas); it != fonts_.end()) return it->second;
  // White with the coverage as alpha, so that one shader serves pictures and glyphs
  std::vector<uint8_t> pixels(atlas.coverage().size() * 4, 255);
  // Texel 2, for example, has its alpha at byte 11.
  for (size_t i = 0; i < atlas.coverage().size(); ++i) pixels[i * 4 + 3] = atlas.coverage()[i];
  const unsigned texture =
      MakeTexture({.width = atlas.width(), .height = atlas.height()}, pixels.data());
  fonts_.emplace(&atlas, texture);
  return texture;
}

void GlUiRenderer::Draw(const std::vector<UiBatch>& batches, glm::ivec2 screenSize, GlState& state,
                        GlTextureCache& textures, const Resources& resources) {
  if (batches.empty()) return;
  vertices_.clear();
  for (const UiBatch& batch : batches) {
    vertices_.insert(vertices_.end(), batch.vertices.begin(), batch.vertices.end());
  }
  // Batches cover each other purely by their order, so depth must not reject any.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  state.SetBlend(true);
  // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5
  // = 1, where weighting by source alpha would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state.UseProgram(program_.id());
  // Bottom is size.y and top is 0, so y = 0 lands at clip 1, the top edge.
  glm::vec2 size(screenSize);
  // Screen pixels with y down
  program_.Set("uProjection", glm::orthoLH_NO(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f));
  state.BindVertexArray(vertexArray_);
  vertexBuffer_.Upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(UiVertex));
  int first = 0;
  for (const UiBatch& batch : batches) {
    // Either call may create a texture in the middle of the loop; MakeTexture restores the
    // binding, so the state's tracking still holds.
    GLuint texture = batch.texture.font ? FontTexture(*batch.texture.font)
                                        : textures.Get(batch.texture.image, resources);
    state.BindTexture(0, texture);
    const auto count = static_cast<int>(batch.vertices.size());
    state.DrawArrays(first, count);
    // Batches of 6 and 12 vertices draw from 0 and then from 6, matching the order they were
    // joined in.
    first += count;
  }
  state.SetBlend(false);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
