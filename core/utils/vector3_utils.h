// Shared read-only 3-vectors and two vector operations that take references and write in place.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Orvane::Core::Runtime::Utils {

// The scale-like names (OneP..., ZeroP..., TwoP...) keep z at 1
struct Vector3Utils {
  // No instances exist; the constants and functions are reached through the type name.
  Vector3Utils() = delete;

  // A constexpr static member is implicitly inline, so this header can be included in many sources
  // without duplicate definitions.
  static constexpr glm::vec3 Zero{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 One{1.0f, 1.0f, 1.0f};
  // The digit in One1, One2 and One3 is not a decimal: it tells apart which signs are flipped,
  // here x, then y, then both. As scales they mirror without resizing.
  static constexpr glm::vec3 One1{-1.0f, 1.0f, 1.0f};
  static constexpr glm::vec3 OneP1{1.1f, 1.1f, 1.0f};
  static constexpr glm::vec3 One2{1.0f, -1.0f, 1.0f};
  static constexpr glm::vec3 One3{-1.0f, -1.0f, 1.0f};
  static constexpr glm::vec3 OneX{1.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 OneY{0.0f, 1.0f, 0.0f};
  // The trailing Y matters: this is 1.5 along y alone, while OneP5 is 1.5 in x and y with z at 1.
  static constexpr glm::vec3 OneP5Y{0.0f, 1.5f, 0.0f};
  static constexpr glm::vec3 ZeroYP5{0.0f, 0.5f, 0.0f};
  // Unlike the ZeroYP vectors around it, this one keeps x and z at 1 and changes y only.
  static constexpr glm::vec3 OneYP8{1.0f, 1.8f, 1.0f};
  static constexpr glm::vec3 ZeroYP2{0.0f, 0.2f, 0.0f};
  static constexpr glm::vec3 ZeroYP3{0.0f, 0.3f, 0.0f};
  static constexpr glm::vec3 ZeroYP4{0.0f, 0.4f, 0.0f};
  static constexpr glm::vec3 OneP2{1.2f, 1.2f, 1.0f};
  static constexpr glm::vec3 OneP25{1.25f, 1.25f, 1.0f};
  // Two and Three fill z as well, unlike TwoP5 and TwoP2, which leave it at 1.
  static constexpr glm::vec3 Two{2.0f, 2.0f, 2.0f};
  static constexpr glm::vec3 TwoP5{2.5f, 2.5f, 1.0f};
  static constexpr glm::vec3 Other{-0.15f, 0.0f, 0.0f};
  static constexpr glm::vec3 OneP3{1.3f, 1.3f, 1.0f};
  static constexpr glm::vec3 OneP5{1.5f, 1.5f, 1.0f};
  static constexpr glm::vec3 OneP6{1.6f, 1.6f, 1.0f};
  static constexpr glm::vec3 OneP8{1.8f, 1.8f, 1.0f};
  // From here to ZeroP9 the digits after P are decimals, so ZeroP35 is 0.35.
  static constexpr glm::vec3 ZeroP1{0.1f, 0.1f, 1.0f};
  static constexpr glm::vec3 ZeroP2{0.2f, 0.2f, 1.0f};
  static constexpr glm::vec3 ZeroP3{0.3f, 0.3f, 1.0f};
  static constexpr glm::vec3 ZeroP35{0.35f, 0.35f, 1.0f};
  static constexpr glm::vec3 ZeroP4{0.4f, 0.4f, 1.0f};
  static constexpr glm::vec3 ZeroP5{0.5f, 0.5f, 1.0f};
  static constexpr glm::vec3 ZeroP6{0.6f, 0.6f, 1.0f};
  static constexpr glm::vec3 ZeroP7{0.7f, 0.7f, 1.0f};
  static constexpr glm::vec3 ZeroP8{0.8f, 0.8f, 1.0f};
  static constexpr glm::vec3 ZeroP9{0.9f, 0.9f, 1.0f};
  // An exception to the ZeroP pattern: 30 is a whole number and sits in z, with x and y at 0.
  static constexpr glm::vec3 ZeroP30{0.0f, 0.0f, 30.0f};
  static constexpr glm::vec3 P360{0.0f, 0.0f, 360.0f};
  static constexpr glm::vec3 TwoP2{2.2f, 2.2f, 1.0f};
  static constexpr glm::vec3 Three{3.0f, 3.0f, 3.0f};
  static constexpr glm::vec3 Other2{-0.25f, 0.0f, 0.0f};

  static float FastDistance(const glm::vec3& start, const glm::vec3& end) {
    // The order of the two points does not matter: (0, 0, 0) and (3, 4, 0) give 5 either way.
    return glm::distance(start, end);
  }

  // Not clamped: a percent outside [0, 1] extrapolates. result may be start or end itself.
  static void FastLerp(const glm::vec3& start, const glm::vec3& end, float percent,
                       glm::vec3& result) {
    // The right side is complete before the assignment, which is what lets result alias an input.
    // From x = 2 to x = 10, a percent of 0.25 gives 2 + 8 * 0.25 = 4.
    result = start + (end - start) * percent;
  }
};

}  // namespace Orvane::Core::Runtime::Utils
