/*
 * Compiles a vertex and a fragment shader, links them and sets uniforms by name. Build passes each
 * source through Compile, which puts the platform's version line in front, and keeps the program
 * only when both steps succeed. The Set overloads get their location from a small cache that Build
 * empties, so Build has to come first.
 */
#include "engine/render/gl/gl_program.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// The shaders are written once, for GLSL 3.30 within what GLSL ES 3.00 also takes; WebGL2 gets
// the same text under the ES version line and default precisions
constexpr std::string_view kDesktopVersion = "#version 330 core\n";
#ifdef __EMSCRIPTEN__
constexpr std::string_view kPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
constexpr std::string_view kPrelude = kDesktopVersion;
#endif

// GLSL wants the version directive ahead of everything else, so the desktop line is taken off
// before the prelude goes on; a source without that line just gets the prelude.
std::string WithPrelude(std::string_view source) {
  if (source.starts_with(kDesktopVersion)) source.remove_prefix(kDesktopVersion.size());
  return std::string(kPrelude) + std::string(source);
}

GLuint Compile(std::string_view program, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  const std::string text = WithPrelude(source);
  const char* textData = text.c_str();
  glShaderSource(shader, 1, &textData, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so that the data reads as an empty string when the driver has
  // no message.
  std::vector<char> message(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, message.data());
  Log::Error(fmt::format("The {} shader of '{}' does not compile: {}",
                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", program,
                         message.data()));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either result is looked at, so one attempt logs the errors of
  // both.
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    Log::Error(fmt::format("The shader program '{}' does not link: {}", name, message.data()));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  // Locations belong to one linked program, so those of an earlier build would be wrong.
  locations_.clear();
  return true;
}

int GlProgram::Location(const char* uniform) {
  for (const auto& [name, location] : locations_) {
    if (name == uniform) return location;
  }
  const int location = glGetUniformLocation(id_, uniform);
  // A name the program does not use gives -1, which is stored too; GL ignores a set at -1 without
  // an error.
  locations_.emplace_back(uniform, location);
  return location;
}

void GlProgram::Set(const char* uniform, int value) {
  glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float value) {
  glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, glm::vec2 value) {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec3 value) {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec4 value) {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat3& value) {
  // GL_FALSE, as glm stores matrices by column, which is the order GL expects.
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
