// TrueType fonts from the system, read with stb_truetype: metrics at any em size for laying out
// text, and glyph atlases (coverage bitmaps) made once per pixel size for drawing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/rect.h"

namespace engine {

class Component;

struct GlyphBox {
  // In the atlas, 0 to 1, v counted from the top row
  Rect uv;
  // From the pen on the baseline to the box's top-left corner, in atlas pixels with y down
  glm::vec2 offset{0.0f};
  glm::vec2 size{0.0f};
};

class FontAtlas {
 public:
  int pixelSize() const { return pixelSize_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // One byte of coverage a pixel, rows from the top
  const std::vector<uint8_t>& coverage() const { return coverage_; }
  // Null for a character the atlas does not hold
  const GlyphBox* Find(int codepoint) const;

 private:
  friend class Font;
  int pixelSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> coverage_;
  std::unordered_map<int, GlyphBox> glyphs_;
};

class Font {
 public:
  // Sizes outside this range are drawn from the nearest atlas, scaled
  static constexpr int kMinAtlasSize = 6;
  static constexpr int kMaxAtlasSize = 160;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Lato Bold, else DejaVu Sans Bold; null, with the error logged once, when neither is there
  static Font* Default();
  // A system font by file name without extension ("Lato-Black"); an empty or unknown name
  // gives the default font (unknown ones with a warning, once, naming `user`, the component
  // that asked)
  static Font* Named(std::string_view name, const Component& user);
  // Null, with the error logged, when the file is not a readable font
  static std::unique_ptr<Font> Load(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  // Metrics for an em size, in the same units as the size; the descent is negative
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineGap(float size) const;
  float Advance(int codepoint, float size) const;
  float Kerning(int left, int right, float size) const;
  bool HasGlyph(int codepoint) const;
  // The characters every atlas holds: printable ASCII, Latin-1 and common punctuation
  static bool InAtlas(int codepoint);

  // Made on first use and kept for the life of the font
  const FontAtlas& Atlas(int pixelSize);

 private:
  struct Face;
  Font(std::string name, std::vector<unsigned char> data);
  float Scale(float size) const;

  std::string name_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Face> face_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace engine
