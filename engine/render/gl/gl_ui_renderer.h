// Draws the UI draw list over the frame with OpenGL: textured, tinted vertices in screen
// pixels, alpha-blended in order, cut by their rounded masks in the shader. Content images come
// from the renderer's texture cache; glyph atlases are uploaded once each.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_stream_buffer.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class GlState;
class GlTextureCache;
class Resources;

class GlUiRenderer {
 public:
  GlUiRenderer() = default;
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Call with a current GL context; false, with the error logged, when the shader fails
  bool Create();
  // Into the bound framebuffer of that size, the batches' vertices in one upload
  void Draw(const std::vector<UiBatch>& batches, glm::ivec2 screenSize, GlState& state,
            GlTextureCache& textures, const Resources& resources);

 private:
  unsigned FontTexture(const FontAtlas& atlas);

  GlProgram program_;
  unsigned vertexArray_ = 0;
  GlStreamBuffer vertexBuffer_;
  // The frame's batches end to end, kept for the next frame
  std::vector<UiVertex> vertices_;
  std::map<const FontAtlas*, unsigned> fonts_;
};

}  // namespace engine
