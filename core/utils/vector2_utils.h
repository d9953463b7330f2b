// Shared read-only 2-vectors, so that per-frame code does not build them again.
#pragma once

#include <glm/vec2.hpp>

namespace Orvane::Core::Runtime::Utils {

struct Vector2Utils {
  Vector2Utils() = delete;

  static constexpr glm::vec2 Zero{0.0f, 0.0f};
};

}  // namespace Orvane::Core::Runtime::Utils
