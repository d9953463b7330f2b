// Making the renderer's textures: pictures, font atlases, the shadow map and its caster mask all
// go through MakeTexture, so that the upload and the sampling set-up are written once.
#pragma once

namespace engine {

enum class GlTexelFormat {
  Rgba8,
  Red8,
  Depth24,
};

enum class GlFilter {
  Nearest,
  Linear,
  // Linear between the levels of mipmaps made from the upload
  Mipmapped,
};

enum class GlWrap {
  Repeat,
  Clamp,
};

struct GlTextureDesc {
  int width = 0;
  int height = 0;
  GlTexelFormat format = GlTexelFormat::Rgba8;
  GlFilter filter = GlFilter::Linear;
  GlWrap wrap = GlWrap::Clamp;
  // A depth texture sampled as a comparison with the reference depth (passing when less or equal)
  bool compareDepth = false;
};

// A new 2D texture from `pixels`, rows tightly packed in the texel format, bottom row first; null
// leaves the texels to be drawn into. The texture bound before is bound again afterwards: the
// renderer keeps track of what is bound. Needs a current GL context.
unsigned MakeTexture(const GlTextureDesc& desc, const void* pixels);

}  // namespace engine
