// Paints pictures from shapes given as signed distances (negative inside), smoothly edged and
// outlined, one layer over the other: the game's hand and emoji pictures are drawn this way.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"

namespace pictures {

using Distance = std::function<float(glm::vec2)>;

Distance Circle(glm::vec2 centre, float radius);
Distance Capsule(glm::vec2 from, glm::vec2 to, float radius);
Distance RoundedBox(glm::vec2 centre, glm::vec2 half, float radius);
// Half of a ring below or above its centre's height, `width` across
Distance Arc(glm::vec2 centre, float radius, float width, bool lower);
Distance Union(Distance a, Distance b);

class Painter {
 public:
  Painter(int width, int height);

  // Fills the shape; an outline of `outline` pixels is drawn around it first, in `edge`
  void Fill(const Distance& shape, glm::vec4 colour, float outline = 0.0f,
            glm::vec4 edge = {0.0f, 0.0f, 0.0f, 1.0f});
  // Pixel coordinates have y up, from the lower-left corner
  const engine::Image& image() const { return image_; }

 private:
  void Layer(const Distance& shape, float grow, glm::vec4 colour);

  engine::Image image_;
};

}  // namespace pictures
