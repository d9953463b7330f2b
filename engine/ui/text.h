// A text label on the UI canvas, laid out in its rectangle with a system font (Lato Bold by
// default) at a size in canvas units, with an optional outline or drop shadow.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Font;

class Text : public Graphic, public UiMeshSource {
 public:
  std::string text;
  // A system font's file name without extension; empty is the default font
  std::string font;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Breaks lines between words to fit the width; newlines always break
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Labels let presses through to what is behind them unless they are made targets
  bool raycastTarget = false;
  // Drawn around the glyphs when the width (canvas units) is above 0
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;
  // Drawn under the glyphs when the offset (canvas units, y up) is not zero
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 shadowOffset{0.0f};

  // The lines in the label's rectangle, from its lower-left corner; empty without a font
  TextLayout Layout() const;
  Font* ResolvedFont() const;
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
    v("raycastTarget", raycastTarget);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("shadowColor", shadowColor);
    v("shadowOffset", shadowOffset);
  }

 private:
  TextStyle Style() const;
};

}  // namespace engine
