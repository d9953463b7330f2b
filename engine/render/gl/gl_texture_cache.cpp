/*
 * Maps content names to GL textures. A miss finds the image, flips it, uploads it with mipmaps and
 * repeat wrapping, and stores the result under its name. A failure stores the white texture the
 * same way, so that name is neither looked for nor logged again. Create must run before the first
 * Get, or failures would be stored as texture 0.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdint>

#include "engine/base/log.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/image.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

unsigned MakePicture(int width, int height, const uint8_t* pixels) {
  return MakeTexture({.width = width,
                      .height = height,
                      .format = GlTexelFormat::Rgba8,
                      .filter = GlFilter::Mipmapped,
                      .wrap = GlWrap::Repeat},
                     pixels);
}

}  // namespace

GlTextureCache::~GlTextureCache() {
  for (auto& [name, texture] : textures_) {
    // Failed names share white_, which is deleted once, after the loop.
    if (texture != white_) glDeleteTextures(1, &texture);
  }
  if (white_) glDeleteTextures(1, &white_);
}

void GlTextureCache::Create() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakePicture(1, 1, white);
}

unsigned GlTextureCache::Get(std::string_view name, const Resources& resources) {
  if (name.empty()) return white_;
  // The map's transparent comparison lets a string_view be looked up without building a string.
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  unsigned texture = white_;
  if (auto path = resources.FindImage(name)) {
    if (auto image = Image::Load(*path)) {
      // Texture coordinates start at the bottom row, image files at the top one
      image->FlipRows();
      texture = MakePicture(image->width, image->height, image->pixels.data());
    }
  } else {
    Log::Error(fmt::format("There is no image named '{}' in the content folders", name));
  }
  textures_.emplace(std::string(name), texture);
  return texture;
}

}  // namespace engine
