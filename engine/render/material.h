// A surface look shared by renderers: colour, optional texture placed by an offset and a scale,
// lit or unlit, transparency.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <type_traits>

#include "engine/scene/asset.h"
#include "engine/scene/field_reader.h"

namespace engine {

class Resources;

class Material : public Asset {
 public:
  glm::vec4 color{1.0f};
  // Name of an image in the content folders; empty for a plain colour
  std::string texture;
  // Texture coordinates are multiplied by the scale, then the offset is added: a strip of
  // frames shows one frame with a scale below 1 and steps through them by the offset
  glm::vec2 textureOffset{0.0f};
  glm::vec2 textureScale{1.0f};
  bool lit = true;
  bool transparent = false;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("texture", texture);
    v("textureOffset", textureOffset);
    v("textureScale", textureScale);
    v("lit", lit);
    v("transparent", transparent);
    if constexpr (std::is_same_v<V, FieldReader>) v.RequireImage("texture", texture);
  }
};

// A copy of `source` (a plain white material when null) for one renderer to change on its own.
// The resources keep it for the life of the world, so a renderer cloned from the owner may go
// on pointing at it safely.
Material& CopyMaterial(const Material* source, Resources& resources);

}  // namespace engine
