/*
 * Turns a UTF-8 string into positioned glyphs in two passes. The first decodes the text, splits it
 * into paragraphs at newlines, breaks those into lines and sets pens from each line's own start.
 * The second moves every line to its place in the box, which it can do only once the line widths
 * and the line count are known. Lines refer to their glyphs by index range, so the glyph order
 * must not change between the passes.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace engine {
namespace {

constexpr int kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Lines of one paragraph: [begin, end) ranges of its characters
std::vector<std::pair<size_t, size_t>> BreakParagraph(const Font& font,
                                                      const std::vector<int>& chars, float size,
                                                      float width, bool wrap) {
  std::vector<std::pair<size_t, size_t>> lines;
  // An empty paragraph still yields one empty line, which keeps blank lines in the text and the
  // line count above zero.
  if (!wrap || width <= 0.0f || chars.empty()) {
    lines.emplace_back(0, chars.size());
    return lines;
  }
  size_t start = 0;
  while (start < chars.size()) {
    float pen = 0.0f;
    // The character count stands for "no space seen yet".
    size_t lastSpace = chars.size();
    size_t i = start;
    for (; i < chars.size(); ++i) {
      float next = pen + font.Advance(chars[i], size) +
                   (i > start ? font.Kerning(chars[i - 1], chars[i], size) : 0.0f);
      // Spaces may hang past the edge: they end the line without showing
      if (chars[i] == ' ') {
        lastSpace = i;
      } else if (next > width + 1e-3f && i > start) {
        // The first character of a line is accepted even if it is too wide; otherwise the line
        // would be empty and the loop would never advance.
        break;
      }
      pen = next;
    }
    if (i == chars.size()) {
      lines.emplace_back(start, chars.size());
      break;
    }
    size_t end = i;
    size_t next = i;
    // With a width of 50 and 10 per character, "hello world" overflows at the w, so the line ends
    // at the space and the next starts at the w. Without a usable space the word itself is cut at
    // i.
    if (lastSpace != chars.size() && lastSpace > start) {
      end = lastSpace;
      next = lastSpace;
      while (next < chars.size() && chars[next] == ' ') ++next;
    }
    lines.emplace_back(start, end);
    start = next;
  }
  return lines;
}

}  // namespace

std::vector<int> DecodeUtf8(std::string_view text) {
  std::vector<int> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      // Only one byte is skipped, so the bytes after it are tried as leads again: a three-byte
      // form cut off after two bytes gives two replacements.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 it leaves 3, and 3 << 6 | 0x29 is
    // 0xE9.
    int codepoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto byte = static_cast<unsigned char>(text[i + k]);
      valid = valid && IsContinuation(byte);
      codepoint = (codepoint << 6) | (byte & 0x3F);
    }
    // Overlong forms and surrogates are malformed too
    static constexpr int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || codepoint < kSmallest[length] || codepoint > 0x10FFFF ||
        (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(codepoint);
    i += length;
  }
  return out;
}

TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style,
                      glm::vec2 box) {
  const float size = style.fontSize;
  std::vector<std::vector<int>> paragraphs(1);
  for (int codepoint : DecodeUtf8(text)) {
    // Other control characters match no branch and are dropped, so a CRLF pair breaks the line
    // once.
    if (codepoint == '\n') {
      paragraphs.emplace_back();
    } else if (codepoint == '\t') {
      paragraphs.back().push_back(' ');
    } else if (codepoint >= ' ') {
      bool drawable = codepoint == ' ' || (Font::InAtlas(codepoint) && font.HasGlyph(codepoint));
      paragraphs.back().push_back(drawable ? codepoint : '?');
    }
  }

  TextLayout layout;
  float ascent = font.Ascent(size), descent = font.Descent(size);
  layout.lineHeight = (ascent - descent + font.LineGap(size)) * style.lineSpacing;
  // Past this point there is at least one line, so count - 1 below cannot wrap around.
  if (text.empty()) return layout;
  for (const auto& chars : paragraphs) {
    for (auto [begin, end] : BreakParagraph(font, chars, size, box.x, style.wrap)) {
      TextLine line;
      line.firstGlyph = layout.glyphs.size();
      float pen = 0.0f;
      for (size_t i = begin; i < end; ++i) {
        // Must add up advances and kerning as BreakParagraph does, or lines would not fit the
        // width they were broken for.
        if (i > begin) pen += font.Kerning(chars[i - 1], chars[i], size);
        if (chars[i] != ' ') {
          layout.glyphs.push_back({chars[i], {pen, 0.0f}});
          // Trailing spaces do not count towards the width that alignment uses
          line.width = pen + font.Advance(chars[i], size);
        }
        pen += font.Advance(chars[i], size);
      }
      line.glyphCount = layout.glyphs.size() - line.firstGlyph;
      layout.lines.push_back(line);
    }
  }

  const size_t count = layout.lines.size();
  // With ascent 30, descent -10 and line height 50, three lines take 40 + 2 * 50 = 140. Centred in
  // a box 200 high, their top is at 170.
  float blockHeight = ascent - descent + static_cast<float>(count - 1) * layout.lineHeight;
  // Relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
  int column = static_cast<int>(style.alignment) % 3;
  int row = static_cast<int>(style.alignment) / 3;
  float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) * 0.5f : blockHeight;
  float widest = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    TextLine& line = layout.lines[i];
    widest = std::max(widest, line.width);
    line.left = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    line.baseline = top - ascent - static_cast<float>(i) * layout.lineHeight;
    for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      layout.glyphs[g].pen += glm::vec2(line.left, line.baseline);
    }
  }
  layout.size = {widest, blockHeight};
  return layout;
}

}  // namespace engine
