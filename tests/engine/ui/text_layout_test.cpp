// Tests for text layout with the real system font: widths, line breaks, alignment in the box,
// characters the font cannot show, UTF-8 decoding and the glyph atlases.
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Lays out short strings with the font that Font::Default() finds and checks the geometry mostly
// against widths, ascents and descents measured from that same font. The fixture looks the font up
// before each test, and Width measures text through the same LayOutText that the tests check, so
// its results can serve as box sizes and expected edges. UTF-8 decoding needs no font and is
// tested without the fixture. The last test goes through a Text component on a canvas, where the
// font is chosen by name.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    // A skip in SetUp also keeps the test body from running, so the tests can dereference font_
    // without a check.
    if (!font_) GTEST_SKIP() << "neither Lato nor DejaVu Sans is installed";
  }

  // With wrapping off the empty box cannot break the line, so this is the natural width of the
  // text.
  float Width(const std::string& text, float size = 36.0f) const {
    TextStyle style;
    style.fontSize = size;
    style.wrap = false;
    return LayOutText(*font_, text, style, {0.0f, 0.0f}).size.x;
  }

  Font* font_ = nullptr;
};

TEST_F(TextLayoutTest, TheDefaultFontIsLatoBoldOrTheDejaVuFallback) {
  // The name is streamed into the message because a failed EXPECT_TRUE on a combined condition
  // would only report false.
  EXPECT_TRUE(font_->name() == "Lato-Bold" || font_->name() == "Lato-Black" ||
              font_->name() == "DejaVuSans-Bold")
      << font_->name();
  EXPECT_GT(font_->Ascent(36.0f), 0.0f);
  // Descent is negative, so a line is ascent minus descent high, not their sum.
  EXPECT_LT(font_->Descent(36.0f), 0.0f);
  // The em size sets the scale: ascent to descent is about one em for these fonts
  float extent = font_->Ascent(100.0f) - font_->Descent(100.0f);
  // At size 100 the bounds read as percentages of the em.
  EXPECT_GT(extent, 90.0f);
  EXPECT_LT(extent, 140.0f);
}

TEST_F(TextLayoutTest, WidthsFollowTheGlyphsAndScaleWithTheSize) {
  // Both strings have three letters, so counting characters instead of adding up glyph widths
  // would fail here.
  EXPECT_GT(Width("WWW"), 2.0f * Width("iii"));
  // Advances rounded to whole pixels at each size would miss this tolerance.
  EXPECT_NEAR(Width("LEVEL 12", 72.0f), 2.0f * Width("LEVEL 12", 36.0f), 1e-3f);
  // Trailing spaces do not count, leading ones do
  EXPECT_NEAR(Width("ab   "), Width("ab"), 1e-4f);
  EXPECT_GT(Width("  ab"), Width("ab"));
  EXPECT_EQ(Width(""), 0.0f);
}

TEST_F(TextLayoutTest, WrappingBreaksBetweenWordsAndInsideWordsTooLongForALine) {
  TextStyle style;
  // One unit of slack keeps rounding from pushing "two" off the first line, and is far too little
  // for "three".
  float box = Width("one two") + 1.0f;
  TextLayout layout = LayOutText(*font_, "one two three", style, {box, 500.0f});
  ASSERT_EQ(layout.lines.size(), 2u);
  // Spaces are not counted as glyphs: "one two" gives 3 + 3, and "three" gives 5.
  EXPECT_EQ(layout.lines[0].glyphCount, 6u);
  EXPECT_EQ(layout.lines[1].glyphCount, 5u);
  // Baselines are measured upwards, so the first line has the larger value.
  EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline, layout.lineHeight, 1e-4f);
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, box);

  // A word wider than the box is cut where it stops fitting
  TextLayout cut = LayOutText(*font_, "WWWWWWWW", style, {Width("WWW") + 1.0f, 500.0f});
  // Three letters fit on a line, so eight split into 3 + 3 + 2.
  ASSERT_EQ(cut.lines.size(), 3u);
  EXPECT_EQ(cut.lines[0].glyphCount, 3u);
  EXPECT_EQ(cut.lines[2].glyphCount, 2u);

  // Without wrapping only newlines break, and empty lines keep their place
  style.wrap = false;
  // The same box and text gave two lines with wrapping on.
  EXPECT_EQ(LayOutText(*font_, "one two three", style, {box, 500.0f}).lines.size(), 1u);
  TextLayout paragraphs = LayOutText(*font_, "a\n\nb", style, {box, 500.0f});
  ASSERT_EQ(paragraphs.lines.size(), 3u);
  EXPECT_EQ(paragraphs.lines[1].glyphCount, 0u);
  // Two line heights from "a" to "b" show that the empty line takes a full one.
  EXPECT_NEAR(paragraphs.lines[0].baseline - paragraphs.lines[2].baseline,
              2.0f * paragraphs.lineHeight, 1e-4f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  const glm::vec2 box(600.0f, 300.0f);
  const float ascent = font_->Ascent(36.0f), descent = font_->Descent(36.0f);
  const float width = Width("Play");
  // Expected edges in box coordinates, with the origin in the lower-left corner and y upwards.
  struct Case {
    TextAnchor alignment;
    float left;
    // Where the line's ascent reaches and its descent ends
    float top;
    float bottom;
  };
  const float middleTop = (box.y + ascent - descent) * 0.5f;
  const Case table[] = {
      {TextAnchor::UpperLeft, 0.0f, box.y, box.y - ascent + descent},
      {TextAnchor::UpperCenter, (box.x - width) * 0.5f, box.y, box.y - ascent + descent},
      {TextAnchor::UpperRight, box.x - width, box.y, box.y - ascent + descent},
      {TextAnchor::MiddleLeft, 0.0f, middleTop, middleTop - ascent + descent},
      {TextAnchor::MiddleCenter, (box.x - width) * 0.5f, middleTop, middleTop - ascent + descent},
      {TextAnchor::MiddleRight, box.x - width, middleTop, middleTop - ascent + descent},
      {TextAnchor::LowerLeft, 0.0f, ascent - descent, 0.0f},
      {TextAnchor::LowerCenter, (box.x - width) * 0.5f, ascent - descent, 0.0f},
      {TextAnchor::LowerRight, box.x - width, ascent - descent, 0.0f},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(static_cast<int>(entry.alignment));
    TextStyle style;
    style.alignment = entry.alignment;
    TextLayout layout = LayOutText(*font_, "Play", style, box);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    EXPECT_NEAR(line.left, entry.left, 1e-3f);
    EXPECT_NEAR(line.baseline + ascent, entry.top, 1e-3f);
    EXPECT_NEAR(line.baseline + descent, entry.bottom, 1e-3f);
    // The glyphs carry their own positions, so they are checked to start where the line says it
    // does.
    EXPECT_NEAR(layout.glyphs.front().pen.x, entry.left, 1e-3f);
  }
}

TEST_F(TextLayoutTest, CharactersTheAtlasLacksBecomeQuestionMarks) {
  TextStyle style;
  // Seven bytes make four characters, of one, three, two and one byte; 0xFF occurs in no UTF-8
  // sequence.
  TextLayout layout = LayOutText(*font_, "a\xE4\xB8\xAD\xC3\xA9\xff", style, {0.0f, 0.0f});
  std::vector<int> codepoints;
  for (const PlacedGlyph& glyph : layout.glyphs) codepoints.push_back(glyph.codepoint);
  // A CJK character, é, and a malformed byte, which shows as the replacement character where
  // the font has one
  ASSERT_EQ(codepoints.size(), 4u);
  EXPECT_EQ(codepoints[0], 'a');
  EXPECT_EQ(codepoints[1], '?');
  EXPECT_EQ(codepoints[2], 0xE9);
  EXPECT_EQ(codepoints[3], font_->HasGlyph(0xFFFD) ? 0xFFFD : '?');
}

TEST(Utf8Test, DecodesWellFormedTextAndReplacesMalformedBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> expected;
  };
  // Malformed input gives one U+FFFD for each byte, so the surrogate's three bytes give three. The
  // stray continuation is written as two literals because "\x80a" would be read as one longer hex
  // escape.
  const Case table[] = {
      {"ascii", "Go!", {'G', 'o', '!'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"stray continuation",
       "\x80"
       "a",
       {0xFFFD, 'a'}},
      {"cut short", "\xE2\x82", {0xFFFD, 0xFFFD}},
      {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(DecodeUtf8(entry.text), entry.expected);
  }
}

TEST_F(TextLayoutTest, AtlasesAreMadeOncePerPixelSizeWithinTheLimits) {
  const FontAtlas& atlas = font_->Atlas(32);
  // Comparing addresses shows that the second request returns the same atlas and not an equal
  // copy.
  EXPECT_EQ(&font_->Atlas(32), &atlas);
  EXPECT_EQ(atlas.pixelSize(), 32);
  const GlyphBox* a = atlas.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->size.x, 10.0f);
  EXPECT_GT(a->size.y, 15.0f);
  // Above the baseline, which atlas y counts downwards from
  EXPECT_LT(a->offset.y, 0.0f);
  // The CJK character that layout replaced with a question mark above.
  EXPECT_EQ(atlas.Find(0x4E2D), nullptr);
  // The glyph's pixels hold ink
  int inked = 0;
  for (int y = 0; y < static_cast<int>(a->size.y); ++y) {
    for (int x = 0; x < static_cast<int>(a->size.x); ++x) {
      // Texture coordinates are fractions of the atlas, so scaling by its width and height gives
      // the glyph's first column and row. Coverage is stored row by row.
      int column = static_cast<int>(a->uv.x * atlas.width()) + x;
      int row = static_cast<int>(a->uv.y * atlas.height()) + y;
      inked += atlas.coverage()[static_cast<size_t>(row) * atlas.width() + column] > 128;
    }
  }
  EXPECT_GT(inked, 50);
  // Sizes outside the limits are brought to the nearest one, not refused.
  EXPECT_EQ(font_->Atlas(1000).pixelSize(), Font::kMaxAtlasSize);
  EXPECT_EQ(font_->Atlas(1).pixelSize(), Font::kMinAtlasSize);
}

class TextComponentTest : public UiFixture {};

TEST_F(TextComponentTest, ALabelLaysOutInItsRectangleAndFallsBackToTheDefaultFont) {
  // This fixture does not skip in SetUp, so the test has to check for a font itself.
  if (!Font::Default()) GTEST_SKIP() << "no UI font is installed";
  GameObject& object = Element("Label", {540, 960}, {300, 400});
  auto& label = object.AddComponent<Text>();
  label.text = "LEVEL 3";
  label.alignment = TextAnchor::LowerRight;
  TextLayout layout = label.Layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  // The rectangle is 300 units wide and its left edge is 0, so right-aligned text ends at 300.
  EXPECT_NEAR(layout.lines[0].left + layout.lines[0].width, 300.0f, 1e-3f);
  LogCapture log;
  label.font = "NoSuchFontAnywhere";
  EXPECT_EQ(label.ResolvedFont(), Font::Default());
  // Resolving the same missing name again must not add a warning, which the count of one below
  // confirms.
  label.ResolvedFont();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is no font named 'NoSuchFontAnywhere'"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
