/*
 * Stands in front of the GL calls made between draws: the setters compare their argument with the
 * last value sent and return early on a match, so the counters tally real changes, not requests.
 * The record is right only while other code leaves these binds alone or puts them back, and
 * BeginFrame discards it.
 */
#include "engine/render/gl/gl_state.h"

#include <epoxy/gl.h>

namespace engine {

void GlState::BeginFrame() {
  stats_ = {};
  program_ = kUnknown;
  for (unsigned& texture : textures_) texture = kUnknown;
  activeUnit_ = -1;
  vertexArray_ = kUnknown;
  // Equal to neither 0 nor 1, so the next SetBlend always reaches GL.
  blend_ = -1;
}

void GlState::UseProgram(unsigned program) {
  if (program == program_) return;
  glUseProgram(program);
  program_ = program;
  ++stats_.programBinds;
}

void GlState::BindTexture(int unit, unsigned texture) {
  if (unit != activeUnit_) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    activeUnit_ = unit;
  }
  // Units past the recorded ones still work but are bound again on each call.
  if (unit >= 0 && unit < kUnits && textures_[unit] == texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  if (unit >= 0 && unit < kUnits) textures_[unit] = texture;
  ++stats_.textureBinds;
}

void GlState::BindVertexArray(unsigned vertexArray) {
  if (vertexArray == vertexArray_) return;
  glBindVertexArray(vertexArray);
  vertexArray_ = vertexArray;
  ++stats_.vertexArrayBinds;
}

void GlState::SetBlend(bool enabled) {
  if (static_cast<int>(enabled) == blend_) return;
  if (enabled) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  blend_ = enabled;
  ++stats_.blendChanges;
}

void GlState::DrawElements(int indexCount, int instances) {
  if (indexCount <= 0 || instances <= 0) return;
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
  ++stats_.drawCalls;
  // 36 indices drawn 10 times add 12 * 10 = 120, widened before the multiplication so that it
  // cannot overflow int.
  stats_.triangles += static_cast<long long>(indexCount / 3) * instances;
}

void GlState::DrawArrays(int first, int vertexCount) {
  if (vertexCount <= 0) return;
  glDrawArrays(GL_TRIANGLES, first, vertexCount);
  ++stats_.drawCalls;
  stats_.triangles += vertexCount / 3;
}

}  // namespace engine
