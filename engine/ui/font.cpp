/*
 * Turns TrueType files into em-based metrics and per-size glyph bitmaps. Default and Named find a
 * file, pass it to Load and keep the result in one process-wide map keyed by name, which owns it.
 * Load puts the file bytes in the Font before stb parses them, since the parsed face points into
 * those bytes. Metric calls scale raw font units on demand, while Atlas packs one fixed character
 * list into a bitmap the first time a clamped pixel size is asked for.
 */
#include "engine/ui/font.h"

#include <fmt/format.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/log.h"
#include "engine/scene/describe.h"

namespace engine {
namespace {

const std::filesystem::path kFontFolder = "/usr/share/fonts/truetype";
// The first that is installed is the default
const std::array<std::filesystem::path, 3> kDefaultFonts = {
    kFontFolder / "lato/Lato-Bold.ttf", kFontFolder / "lato/Lato-Black.ttf",
    kFontFolder / "dejavu/DejaVuSans-Bold.ttf"};

// The list must stay in ascending order, because InAtlas does a binary search on it, and Atlas
// matches it to the packed glyphs by index. It holds 95 + 96 + 10 = 201 entries; the control codes
// 127 to 159 are left out.
const std::vector<int>& AtlasCodepoints() {
  static const std::vector<int> codepoints = [] {
    std::vector<int> list;
    for (int c = 32; c <= 126; ++c) list.push_back(c);
    for (int c = 160; c <= 255; ++c) list.push_back(c);
    // Dashes, curly quotes, bullet, ellipsis, euro, replacement character
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD}) {
      list.push_back(c);
    }
    return list;
  }();
  return codepoints;
}

// A null value marks a name that Named looked for without success.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Loaded() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

std::optional<std::filesystem::path> FindSystemFont(std::string_view name) {
  // With the error code, a missing font folder gives an empty loop instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kFontFolder, error)) {
    if (entry.path().stem() == name && entry.path().extension() == ".ttf") return entry.path();
  }
  return std::nullopt;
}

}  // namespace

struct Font::Face {
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

const GlyphBox* FontAtlas::Find(int codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? nullptr : &it->second;
}

Font::Font(std::string name, std::vector<unsigned char> data)
    : name_(std::move(name)), data_(std::move(data)), face_(std::make_unique<Face>()) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) data.clear();
  std::unique_ptr<Font> font(new Font(file.stem().string(), std::move(data)));
  // An empty file, or one that did not open, gets -1 here, so stb is not handed an empty buffer.
  int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset)) {
    Log::Error(fmt::format("Cannot read the font {}", file.string()));
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->face_->info, &font->face_->ascent, &font->face_->descent,
                        &font->face_->lineGap);
  return font;
}

Font* Font::Default() {
  // The initializer runs once, so a null outcome is kept as well and the search is not repeated.
  static Font* const chosen = []() -> Font* {
    for (const auto& file : kDefaultFonts) {
      if (!std::filesystem::exists(file)) continue;
      if (auto font = Load(file)) {
        Font* kept = font.get();
        Loaded()[kept->name()] = std::move(font);
        return kept;
      }
    }
    Log::Error(fmt::format("No UI font is installed: neither {} nor {} exists",
                           kDefaultFonts.front().string(), kDefaultFonts.back().string()));
    return nullptr;
  }();
  return chosen;
}

Font* Font::Named(std::string_view name, const Component& user) {
  if (name.empty()) return Default();
  if (auto it = Loaded().find(name); it != Loaded().end())
    return it->second ? it->second.get() : Default();
  std::unique_ptr<Font> font;
  if (auto file = FindSystemFont(name)) font = Load(*file);
  if (!font) {
    Log::Warning(fmt::format("{}: There is no font named '{}'; the default font is used",
                             Describe(user), name));
  }
  Font* kept = font.get();
  // An unknown name is remembered too, so that it is reported once
  Loaded()[std::string(name)] = std::move(font);
  return kept ? kept : Default();
}

float Font::Scale(float size) const {
  // The em square maps to the size: with 2048 units per em, size 16 gives 1/128, so an advance of
  // 1024 units becomes 8.
  return stbtt_ScaleForMappingEmToPixels(&face_->info, size);
}

float Font::Ascent(float size) const {
  return static_cast<float>(face_->ascent) * Scale(size);
}

float Font::Descent(float size) const {
  return static_cast<float>(face_->descent) * Scale(size);
}

float Font::LineGap(float size) const {
  return static_cast<float>(face_->lineGap) * Scale(size);
}

float Font::Advance(int codepoint, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, codepoint, &advance, &bearing);
  return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, left, right)) * Scale(size);
}

bool Font::HasGlyph(int codepoint) const {
  return stbtt_FindGlyphIndex(&face_->info, codepoint) != 0;
}

// Tells whether the character is in the shared list, not whether a given font has a shape for it;
// HasGlyph answers that.
bool Font::InAtlas(int codepoint) {
  const auto& list = AtlasCodepoints();
  return std::binary_search(list.begin(), list.end(), codepoint);
}

const FontAtlas& Font::Atlas(int pixelSize) {
  // A request for 200 shares the 160 atlas, so drawing must scale from the atlas's own pixelSize.
  pixelSize = std::clamp(pixelSize, kMinAtlasSize, kMaxAtlasSize);
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  slot = std::make_unique<FontAtlas>();
  FontAtlas& atlas = *slot;
  atlas.pixelSize_ = pixelSize;

  const auto& codepoints = AtlasCodepoints();
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  // STBTT_POINT_SIZE makes stb measure the size by the em, as Scale does, so glyphs and metrics
  // agree.
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();

  constexpr int kPadding = 2;
  // Start near the area the glyphs need and grow until they fit
  float cell = static_cast<float>(pixelSize) * 1.3f + kPadding;
  // At 32 pixels the cell is 43.6, so 201 glyphs need about 229,000 pixels after the 0.6 factor,
  // and side stops at 512. Height starts at half because the packing loop doubles it before the
  // first try.
  int side = 64;
  while (static_cast<float>(side * side) <
         cell * cell * static_cast<float>(codepoints.size()) * 0.6f) {
    side *= 2;
  }
  int width = side, height = side / 2;
  bool fitted = false;
  while (!fitted && height < 4096) {
    height *= 2;
    atlas.coverage_.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, atlas.coverage_.data(), width, height, 0, kPadding, nullptr)) {
      break;
    }
    fitted = stbtt_PackFontRanges(&context, data_.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&context);
  }
  if (!fitted) {
    Log::Error(
        fmt::format("The glyphs of {} at {} pixels do not fit in an atlas", name_, pixelSize));
    // The failed atlas stays in its slot as one blank pixel with no glyphs, so Find returns null
    // and packing is not tried again at this size.
    atlas.coverage_.assign(1, 0);
    width = height = 1;
  }
  atlas.width_ = width;
  atlas.height_ = height;
  for (size_t i = 0; fitted && i < codepoints.size(); ++i) {
    const stbtt_packedchar& glyph = packed[i];
    GlyphBox box;
    // With a width of 512, x0 = 128 and x1 = 160 give a left edge of 0.25 and a width of 0.0625.
    box.uv = {static_cast<float>(glyph.x0) / width, static_cast<float>(glyph.y0) / height,
              static_cast<float>(glyph.x1 - glyph.x0) / width,
              static_cast<float>(glyph.y1 - glyph.y0) / height};
    box.offset = {glyph.xoff, glyph.yoff};
    box.size = {glyph.xoff2 - glyph.xoff, glyph.yoff2 - glyph.yoff};
    atlas.glyphs_.emplace(codepoints[i], box);
  }
  return atlas;
}

}  // namespace engine
