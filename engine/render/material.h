// A surface look shared by renderers: colour, optional texture, lit or unlit, transparency.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/asset.h"

namespace engine {

class Material : public Asset {
 public:
  glm::vec4 color{1.0f};
  // Name of an image in the content folders; empty for a plain colour
  std::string texture;
  bool lit = true;
  bool transparent = false;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("texture", texture);
    v("lit", lit);
    v("transparent", transparent);
  }
};

}  // namespace engine
