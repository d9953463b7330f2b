/*
 * Turns image names into GL textures and keeps the outcome of the first lookup, success or
 * failure, so that later calls for the same name touch neither disk nor log. Create has to run
 * before Get, because failures are stored as the white texture it makes.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdint>

#include "engine/base/log.h"
#include "engine/render/image.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

GLuint MakeTexture(int width, int height, const uint8_t* pixels) {
  // The renderer keeps track of what is bound; a new texture leaves that as it was
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The minifying filter below reads mipmap levels; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return texture;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
  for (auto& [name, texture] : textures_) {
    // Names that failed to load share white_, which is deleted once after the loop.
    if (texture != white_) glDeleteTextures(1, &texture);
  }
  if (white_) glDeleteTextures(1, &white_);
}

void GlTextureCache::Create() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
}

unsigned GlTextureCache::Get(std::string_view name, const Resources& resources) {
  if (name.empty()) return white_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // Stays white if either step fails; Image::Load logs its own error, so only a missing name is
  // reported here.
  GLuint texture = white_;
  if (auto path = resources.FindImage(name)) {
    if (auto image = Image::Load(*path)) {
      // Texture coordinates start at the bottom row, image files at the top one
      image->FlipRows();
      texture = MakeTexture(image->width, image->height, image->pixels.data());
    }
  } else {
    Log::Error(fmt::format("There is no image named '{}' in the content folders", name));
  }
  textures_.emplace(std::string(name), texture);
  return texture;
}

}  // namespace engine
