// Draws the game's hand and emoji pictures into a content folder:
//   crew-escape-pictures content/images
// The hand pictures' fingertips, which the content gives as their pivots, are printed.
#include <fmt/format.h>

#include <filesystem>

#include "tools/pictures/painter.h"

namespace {

using pictures::Arc;
using pictures::Capsule;
using pictures::Circle;
using pictures::Painter;
using pictures::RoundedBox;
using pictures::Union;

// Serves both as the outline colour and as the fill of solid features such as pupils, brows and
// mouths.
constexpr glm::vec4 kInk{0.13f, 0.11f, 0.2f, 1.0f};

// One colouring of the hand; the name becomes part of the file name, as in HandGloveUp.png.
struct HandStyle {
  const char* name;
  glm::vec4 skin;
  glm::vec4 cuff;
};

// A hand pointing up with the index finger; pressed, the finger bends and the tip comes down
void PaintHand(const HandStyle& style, bool pressed, const std::filesystem::path& folder) {
  Painter painter(256, 256);
  // Height of the centre of the finger's rounded end, not of its top. The radius of 18 comes on
  // top: 226 + 18 = 244 when up, 196 + 18 = 214 when pressed.
  const float tip = pressed ? 196.0f : 226.0f;
  // Painted first, so that the palm covers the cuff's upper edge: the cuff reaches up to y 58 and
  // the palm starts at 50.
  painter.Fill(RoundedBox({128, 34}, {50, 24}, 14), style.cuff, 7, kInk);
  // Palm and thumb are joined into one shape so that a single outline runs round both, with no ink
  // line where they meet.
  painter.Fill(Union(RoundedBox({132, 96}, {56, 46}, 30), Capsule({84, 96}, {62, 134}, 16)),
               style.skin, 7, kInk);
  // The three folded fingers are filled one by one, so each keeps its own outline against the
  // palm. They stay put in both poses.
  painter.Fill(Capsule({148, 112}, {148, 138}, 15), style.skin, 6, kInk);
  painter.Fill(Capsule({176, 106}, {176, 130}, 14), style.skin, 6, kInk);
  painter.Fill(Capsule({198, 98}, {199, 118}, 12), style.skin, 6, kInk);
  painter.Fill(Capsule({116, 120}, {116, tip}, 18), style.skin, 7, kInk);
  // A nail on the fingertip
  painter.Fill(RoundedBox({116, tip + 4}, {8, 6}, 5), glm::vec4(1, 1, 1, 0.55f));
  const auto file = folder / fmt::format("Hand{}{}.png", style.name, pressed ? "Down" : "Up");
  painter.image().SavePng(file);
  // The 116 and 18 repeat the index finger's x and radius from above and must change with them.
  // The point counts y up from the lower edge.
  fmt::print("{} tip ({}, {})\n", file.string(), 116, tip + 18);
}

// Emojis on a 128-pixel face
void PaintPanic(const std::filesystem::path& folder) {
  Painter p(128, 128);
  // With its outline the face has a radius of 59, so it spans 5 to 123 across and 3 to 121 in
  // height, inside the 128 pixels.
  p.Fill(Circle({64, 62}, 54), {1.0f, 0.84f, 0.25f, 1}, 5, kInk);
  for (float x : {44.0f, 84.0f}) {
    p.Fill(Circle({x, 74}, 14), {1, 1, 1, 1}, 3, kInk);
    p.Fill(Circle({x, 74}, 6), kInk);
  }
  p.Fill(RoundedBox({64, 36}, {13, 17}, 12), kInk);
  p.Fill(RoundedBox({64, 30}, {8, 7}, 6), {0.9f, 0.35f, 0.4f, 1});
  // A drop of sweat on the brow
  p.Fill(Union(Circle({104, 96}, 9), Capsule({104, 99}, {104, 113}, 3)), {0.35f, 0.7f, 1, 1}, 3,
         kInk);
  p.image().SavePng(folder / "EmojiPanic.png");
}

void PaintAngry(const std::filesystem::path& folder) {
  Painter p(128, 128);
  p.Fill(Circle({64, 62}, 54), {1.0f, 0.45f, 0.28f, 1}, 5, kInk);
  // The brows drop from 94 at the outer ends to 82 near the middle, which gives the frown.
  p.Fill(Capsule({30, 94}, {54, 82}, 5), kInk);
  p.Fill(Capsule({98, 94}, {74, 82}, 5), kInk);
  p.Fill(Circle({46, 70}, 7), kInk);
  p.Fill(Circle({82, 70}, 7), kInk);
  // The upper half of the ring, so the corners of the mouth lie at y 26 and its middle arches up
  // to about 46.
  p.Fill(Arc({64, 26}, 20, 8, false), kInk);
  p.image().SavePng(folder / "EmojiAngry.png");
}

void PaintScared(const std::filesystem::path& folder) {
  Painter p(128, 128);
  p.Fill(Circle({64, 62}, 54), {0.72f, 0.88f, 0.95f, 1}, 5, kInk);
  for (float x : {44.0f, 84.0f}) {
    p.Fill(Circle({x, 72}, 15), {1, 1, 1, 1}, 3, kInk);
    // The pupils are small and sit 3 pixels below the centres of the eyes.
    p.Fill(Circle({x, 69}, 4), kInk);
  }
  // A wobbling mouth
  p.Fill(Union(Union(Capsule({38, 34}, {50, 42}, 4), Capsule({50, 42}, {64, 34}, 4)),
               Union(Capsule({64, 34}, {78, 42}, 4), Capsule({78, 42}, {90, 34}, 4))),
         kInk);
  p.image().SavePng(folder / "EmojiScared.png");
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; anything else ends with status 2 before a file is written.
  if (argc != 2) {
    fmt::print(stderr, "usage: crew-escape-pictures FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const HandStyle styles[] = {{"Glove", {1, 1, 1, 1}, {0.35f, 0.55f, 0.98f, 1}},
                              {"Skin", {1.0f, 0.8f, 0.62f, 1}, {0.9f, 0.28f, 0.3f, 1}}};
  // Two styles in two poses make four hand files.
  for (const HandStyle& style : styles) {
    PaintHand(style, false, folder);
    PaintHand(style, true, folder);
  }
  PaintPanic(folder);
  PaintAngry(folder);
  PaintScared(folder);
  return 0;
}
