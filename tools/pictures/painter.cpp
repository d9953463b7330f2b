/*
 * Turns shapes into RGBA pixels, where a shape is a function from a point to its signed distance.
 * The shape functions return closures that hold their arguments by value, so shapes can be nested
 * in Union and kept after the call. Fill hands a shape to Layer, which samples it at each pixel
 * and blends the colour over what is already there. The order of the Fill calls is therefore the
 * stacking order.
 */
#include "tools/pictures/painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace pictures {

Distance Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::distance(p, centre) - radius; };
}

Distance Capsule(glm::vec2 from, glm::vec2 to, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 along = to - from;
    // Position of the nearest point on the segment, from 0 at one end to 1 at the other; the clamp
    // makes the ends round. The two ends must differ, as their squared distance is the divisor.
    const float t = std::clamp(glm::dot(p - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::distance(p, from + along * t) - radius;
  };
}

Distance RoundedBox(glm::vec2 centre, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    // The half size includes the rounding: with half (50, 24) and radius 14, the point 50 to the
    // right of the centre gives q = (14, -10) and a distance of 14 - 14 = 0, right on the edge.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Distance Arc(glm::vec2 centre, float radius, float width, bool lower) {
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    const bool inside = lower ? d.y <= 0.0f : d.y >= 0.0f;
    if (inside) return std::abs(glm::length(d) - radius) - width * 0.5f;
    // Past the ring's ends: the distance to the nearer rounded end
    const glm::vec2 left = centre + glm::vec2(-radius, 0.0f);
    const glm::vec2 right = centre + glm::vec2(radius, 0.0f);
    return std::min(glm::distance(p, left), glm::distance(p, right)) - width * 0.5f;
  };
}

Distance Union(Distance a, Distance b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Painter::Painter(int width, int height) {
  image_.width = width;
  image_.height = height;
  // All zero means fully transparent, so whatever is never painted stays see-through.
  image_.pixels.assign(static_cast<size_t>(width * height * 4), 0);
}

void Painter::Fill(const Distance& shape, glm::vec4 colour, float outline, glm::vec4 edge) {
  // The outline is the same shape grown outwards and laid underneath, so it adds to the size: a
  // circle of radius 54 with an outline of 5 covers 59. A translucent fill would show the edge
  // colour through.
  if (outline > 0.0f) Layer(shape, outline, edge);
  Layer(shape, 0.0f, colour);
}

void Painter::Layer(const Distance& shape, float grow, glm::vec4 colour) {
  constexpr int kSamples = 4;
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples lie at the centres of a 4 by 4 grid within the pixel. If 8 of the 16 fall
          // inside, the colour goes on at half its alpha, which smooths the edge.
          const glm::vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                            static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
          if (shape(p) < grow) ++covered;
        }
      }
      if (covered == 0) continue;
      const float alpha = colour.a * static_cast<float>(covered) / (kSamples * kSamples);
      // Rows are stored from the top, while painting counts y up
      uint8_t* pixel =
          &image_.pixels[static_cast<size_t>(((image_.height - 1 - y) * image_.width + x) * 4)];
      const float below = pixel[3] / 255.0f;
      const float out = alpha + below * (1.0f - alpha);
      for (int c = 0; c < 3; ++c) {
        // Colours are stored without alpha multiplied in, hence the division by out. White at
        // alpha 0.5 over opaque black gives out = 1 and mixed = 0.5, stored as 128.
        const float mixed = (colour[c] * alpha + pixel[c] / 255.0f * below * (1.0f - alpha)) / out;
        pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255.0f));
      }
      pixel[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }
  }
}

}  // namespace pictures
