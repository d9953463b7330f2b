/*
 * The constructor builds a background strip and a label under the given canvas and keeps
 * references to the strip and its fill. Visibility is the root's active flag, so no separate state
 * can drift from it, and ScreenRect has a value only while that flag is set.
 */
#include "sdk/ads/ad_banner_view.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads/ad_ui.h"

namespace sdk {

AdBannerView::AdBannerView(engine::GameObject& canvas, float height, const std::string& text) {
  engine::GameObject& root =
      ad_ui::Element(canvas, "AdBanner", {0, 0}, {1, 0}, {0, 0}, {0, height});
  background_ = &ad_ui::Fill(root, glm::vec4(1.0f), 0.0f, true);
  engine::GameObject& label = ad_ui::Element(root, "Label", {0, 0}, {1, 1}, {24, 0}, {-24, 0});
  // The text scales with the strip: a height of 100 gives a size of 32.
  ad_ui::Label(label, text, height * 0.32f, {0.1f, 0.12f, 0.2f, 1.0f}, "Lato-Bold");
  root_ = &root;
  root.SetActive(false);
}

void AdBannerView::SetBackground(glm::vec4 color) {
  if (background_) background_->color = color;
}

void AdBannerView::SetVisible(bool visible) {
  if (root_) root_->SetActive(visible);
}

bool AdBannerView::IsVisible() const {
  return root_ && root_->activeSelf();
}

std::optional<engine::Rect> AdBannerView::ScreenRect() const {
  if (!IsVisible()) return std::nullopt;
  const engine::UiLayout layout = engine::RectTransform::LayoutOf(*root_);
  if (!layout.canvas) return std::nullopt;
  const engine::Rect rect = layout.canvasRect();
  // Canvas y grows upwards, so the top edge is y + height. On a canvas mapped 1:1 to a 1080x1920
  // screen from the bottom left, a strip {0, 0, 1080, 150} becomes {0, 1770, 1080, 150}.
  const glm::vec2 topLeft = layout.canvas->CanvasToScreen({rect.x, rect.y + rect.height});
  const glm::vec2 bottomRight = layout.canvas->CanvasToScreen({rect.x + rect.width, rect.y});
  return engine::Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

}  // namespace sdk
