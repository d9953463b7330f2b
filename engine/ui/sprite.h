// A picture for the UI with a pivot: the point of it that sits on a position, such as a
// fingertip.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace engine {

class Resources;

struct Sprite {
  // Image name in the content folders
  std::string image;
  // Image pixels from the picture's lower-left corner
  glm::vec2 pivot{0.0f};

  template <class V>
  void Reflect(V& v) {
    v("image", image);
    v("pivot", pivot);
  }
};

// Width and height in pixels, read from the file's header once; nullopt for a missing image
std::optional<glm::vec2> ImageSize(const Resources& resources, const std::string& name);

}  // namespace engine
