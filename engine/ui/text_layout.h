// Lays a string out in a box: lines broken at newlines and, when wrapping, between words (or
// inside a word too long for a line), each line aligned left, centre or right, and the block
// aligned top, middle or bottom. Units are those of the font size (canvas units), y up from
// the box's lower-left corner.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// The values match the usual upper/middle/lower by left/center/right numbering
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  // Multiplies the font's line height
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  int codepoint = 0;
  // The pen on the baseline where the glyph starts
  glm::vec2 pen{0.0f};
};

struct TextLine {
  size_t firstGlyph = 0;
  size_t glyphCount = 0;
  float left = 0.0f;
  float width = 0.0f;
  float baseline = 0.0f;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float lineHeight = 0.0f;
  // The block the lines take: the widest line by ascent to descent of the first and last line
  glm::vec2 size{0.0f};
};

// Spaces are laid out but hold no glyph; characters the atlas lacks become '?'
TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style,
                      glm::vec2 box);
// Malformed bytes become U+FFFD
std::vector<int> DecodeUtf8(std::string_view text);

}  // namespace engine
