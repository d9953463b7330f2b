// A linked GL shader program with its uniform locations looked up once by name. Setting a
// uniform needs the program in use.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's or linker's message logged, when the sources do not build
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
  unsigned id() const { return id_; }

  void Set(const char* uniform, int value);
  void Set(const char* uniform, bool value) { Set(uniform, value ? 1 : 0); }
  void Set(const char* uniform, float value);
  void Set(const char* uniform, glm::vec2 value);
  void Set(const char* uniform, glm::vec3 value);
  void Set(const char* uniform, glm::vec4 value);
  void Set(const char* uniform, const glm::mat3& value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  int Location(const char* uniform);

  unsigned id_ = 0;
  // Few per program: a search by name is quicker than hashing, and allocates nothing
  std::vector<std::pair<std::string, int>> locations_;
};

}  // namespace engine
