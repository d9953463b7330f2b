// A UI picture: a solid colour, or a content image tinted by the colour, optionally with rounded
// corners, an outline band, and a nine-slice border that keeps the image's corners unstretched.
// Registered for content as "Image".
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <type_traits>

#include "engine/scene/field_reader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class UIImage : public Graphic, public UiMeshSource {
 public:
  // Image name in the content folders; empty draws the plain colour
  std::string sprite;
  bool raycastTarget = true;
  // Canvas units; clamped to half the shorter side
  float cornerRadius = 0.0f;
  // Left, bottom, right and top borders in image pixels; all 0 stretches the whole image
  glm::vec4 border{0.0f};
  // Image pixels per canvas unit of the border
  float pixelsPerUnitMultiplier = 1.0f;
  // A band of this width (canvas units) inside the edge, drawn over the fill when above 0
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("raycastTarget", raycastTarget);
    v("cornerRadius", cornerRadius);
    v("border", border);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    if constexpr (std::is_same_v<V, FieldReader>) v.RequireImage("sprite", sprite);
  }

 private:
  void AddSliced(UiMesh& mesh, const Rect& rect, const UiMask* mask);
};

}  // namespace engine
