/*
 * Turns a texture description into a GL texture: the texel format picks the upload's enums, and
 * filter, wrap and depth comparison become texture parameters. All of it works on whichever unit
 * is active, whose 2D binding is read first and put back last, so GlState's record of that unit
 * stays right.
 */
#include "engine/render/gl/gl_texture.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

struct Layout {
  GLint internalFormat;
  GLenum format;
  GLenum type;
};

Layout LayoutOf(GlTexelFormat format) {
  switch (format) {
    case GlTexelFormat::Red8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case GlTexelFormat::Depth24:
      return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case GlTexelFormat::Rgba8:
      break;
  }
  // Rgba8 breaks out of the switch to here, so a value outside the enum also gets a layout.
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

unsigned MakeTexture(const GlTextureDesc& desc, const void* pixels) {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const Layout layout = LayoutOf(desc.format);
  // Rows are tightly packed: at GL's default alignment of 4, a Red8 row 5 texels wide would be
  // read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, desc.width, desc.height, 0, layout.format,
               layout.type, pixels);
  GLint minFilter = desc.filter == GlFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  if (desc.filter == GlFilter::Mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    minFilter = GL_LINEAR_MIPMAP_LINEAR;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  // Magnification has no mipmapped mode, so Mipmapped falls to GL_LINEAR here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  desc.filter == GlFilter::Nearest ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = desc.wrap == GlWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (desc.compareDepth) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return texture;
}

}  // namespace engine
