#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Font* Text::ResolvedFont() const {
  return Font::Named(font, *this);
}

TextStyle Text::Style() const {
  return {fontSize, alignment, wrap, lineSpacing};
}

TextLayout Text::Layout() const {
  Font* face = ResolvedFont();
  if (!face) return {};
  Rect box = RectTransform::LayoutOf(gameObject()).rect;
  return LayOutText(*face, text, Style(), {box.width, box.height});
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  Font* face = ResolvedFont();
  if (!face || text.empty() || fontSize <= 0.0f) return;
  TextLayout layout = LayOutText(*face, text, Style(), {rect.width, rect.height});
  if (layout.glyphs.empty()) return;
  // One atlas per on-screen pixel size, whatever scale animations do to the label
  const FontAtlas& atlas =
      face->Atlas(static_cast<int>(std::lround(fontSize * mesh.pixelsPerUnit())));
  float unitsPerAtlasPixel = fontSize / static_cast<float>(atlas.pixelSize());
  mesh.SetTexture({"", &atlas});

  auto addGlyphs = [&](glm::vec2 shift, glm::vec4 tint) {
    for (const PlacedGlyph& glyph : layout.glyphs) {
      const GlyphBox* box = atlas.Find(glyph.codepoint);
      if (!box || box->size.x <= 0.0f) continue;
      glm::vec2 pen = glm::vec2(rect.x, rect.y) + glyph.pen + shift;
      // The atlas counts y downwards from the pen; the canvas counts it upwards
      float left = pen.x + box->offset.x * unitsPerAtlasPixel;
      float top = pen.y - box->offset.y * unitsPerAtlasPixel;
      glm::vec2 size = box->size * unitsPerAtlasPixel;
      Rect quad{left, top - size.y, size.x, size.y};
      Rect uv{box->uv.x, box->uv.y + box->uv.height, box->uv.width, -box->uv.height};
      mesh.AddQuad(quad, tint, uv);
    }
  };
  // The label's own alpha fades its shadow and outline with it
  const glm::vec4 fade(1.0f, 1.0f, 1.0f, color.a);
  if (shadowOffset != glm::vec2(0.0f)) addGlyphs(shadowOffset, shadowColor * fade);
  if (outlineWidth > 0.0f) {
    // Eight offset copies read as an outline at the widths labels use
    constexpr int kCopies = 8;
    for (int i = 0; i < kCopies; ++i) {
      float angle = static_cast<float>(i) * glm::two_pi<float>() / kCopies;
      addGlyphs(glm::vec2(std::cos(angle), std::sin(angle)) * outlineWidth, outlineColor * fade);
    }
  }
  addGlyphs({0.0f, 0.0f}, color);
}

}  // namespace engine
