/*
 * Builds the full-screen ad once, as a tree of UI elements, and afterwards only changes its
 * contents and visibility. The constructor keeps references to the parts that vary; Open fills
 * them from a creative and shows the root, and Close hides it. Open leaves the countdown and the
 * close control as they were last set, so the caller must set both for each ad.
 */
#include "sdk/ads/ad_overlay.h"

#include "engine/scene/game_object.h"
#include "sdk/ads/ad_ui.h"

namespace sdk {
namespace {

constexpr glm::vec4 kCover{0.05f, 0.05f, 0.09f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.08f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kBadge{1.0f, 0.82f, 0.2f, 1.0f};

}  // namespace

AdOverlay::AdOverlay(engine::GameObject& canvas) {
  using ad_ui::Element;
  engine::GameObject& root = Element(canvas, "AdOverlay", {0, 0}, {1, 1});
  // The cover takes every press, so nothing of the game under it can be touched
  ad_ui::Fill(root, kCover, 0.0f, true);
  root_ = &root;

  // Both anchors are the top left corner, so the offsets alone give the box: 188 - 48 = 140 wide
  // and 150 - 60 = 90 high.
  engine::GameObject& badge = Element(root, "Badge", {0, 1}, {0, 1}, {48, -150}, {188, -60});
  ad_ui::Fill(badge, kBadge, 20.0f);
  engine::GameObject& badgeLabel = Element(badge, "Label", {0, 0}, {1, 1});
  ad_ui::Label(badgeLabel, "AD", 48.0f, kInk);

  engine::GameObject& countdown =
      Element(root, "Countdown", {0.2f, 1}, {0.8f, 1}, {0, -160}, {0, -50});
  countdown_ = &ad_ui::Label(countdown, "", 54.0f, kWhite);

  engine::GameObject& close = Element(root, "Close", {1, 1}, {1, 1}, {-190, -190}, {-50, -50});
  // The box is 140 units square, so a radius of 70 makes it a circle.
  ad_ui::Fill(close, kWhite, 70.0f, true);
  close_ = &close.AddComponent<engine::Button>();
  engine::GameObject& closeLabel = Element(close, "Label", {0, 0}, {1, 1});
  ad_ui::Label(closeLabel, "X", 70.0f, kInk);

  engine::GameObject& card = Element(root, "Card", {0.08f, 0.2f}, {0.92f, 0.8f});
  card_ = &ad_ui::Fill(card, kWhite, 60.0f);
  engine::GameObject& picture = Element(card, "Picture", {0.08f, 0.4f}, {0.92f, 0.94f});
  picture_ = &ad_ui::Fill(picture, kWhite, 40.0f);
  engine::GameObject& title = Element(picture, "Title", {0.05f, 0}, {0.95f, 1});
  title_ = &ad_ui::Label(title, "", 120.0f, kInk);
  engine::GameObject& text = Element(card, "Text", {0.08f, 0.06f}, {0.92f, 0.36f});
  text_ = &ad_ui::Label(text, "", 60.0f, kWhite, "Lato-Bold");

  root.SetActive(false);
}

void AdOverlay::Open(const AdCreative& creative) {
  if (!root_) return;
  card_->color = creative.background;
  picture_->sprite = creative.sprite;
  // A picture carries its own look; a drawn card is the accent colour with the title on it
  picture_->color = creative.sprite.empty() ? creative.accent : kWhite;
  // Cleared for a picture, or the title of the card shown before would stay on top of it.
  title_->text = creative.sprite.empty() ? creative.title : std::string();
  text_->text = creative.text;
  root_->SetActive(true);
}

void AdOverlay::Close() {
  if (root_) root_->SetActive(false);
}

bool AdOverlay::IsOpen() const {
  return root_ && root_->activeSelf();
}

void AdOverlay::SetCountdown(const std::string& text) {
  if (countdown_) countdown_->text = text;
}

void AdOverlay::SetCloseVisible(bool visible) {
  // Switches the whole object, so the disc and its X go with the button.
  if (close_) close_->gameObject().SetActive(visible);
}

}  // namespace sdk
