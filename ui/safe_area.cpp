/*
 * Turns the screen size, less any banner strip, into anchors for the object's rectangle.
 * ScreenSafeArea works in pixels, and Refresh converts its result into fractions of the screen.
 */
#include "ui/safe_area.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "sdk/ads/ad_mediation_sdk.h"

engine::Rect SafeArea::ScreenSafeArea(const engine::World& world) {
  const glm::ivec2 size = engine::Renderer::ScreenSizeOf(world);
  engine::Rect safe{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
  // A banner at the bottom takes its strip from the game's UI
  if (const sdk::AdMediationSdk* network = sdk::AdMediationSdk::Find(world)) {
    if (std::optional<engine::Rect> banner = network->BannerScreenRect()) {
      // A banner starting at y 1800 on a 1920-pixel screen leaves a height of 1800; the clamp
      // keeps a banner beyond the screen from enlarging it.
      safe.height = std::clamp(banner->y - safe.y, 0.0f, safe.height);
    }
  }
  return safe;
}

void SafeArea::Refresh() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const glm::ivec2 size = engine::Renderer::ScreenSizeOf(world());
  // Both dimensions are divisors below; without a usable size the anchors keep their last values.
  if (size.x <= 0 || size.y <= 0) return;
  const engine::Rect safe = ScreenSafeArea(world());
  const glm::vec2 screen(static_cast<float>(size.x), static_cast<float>(size.y));
  // Anchors count from the bottom; the safe rectangle from the top
  rect->anchorMin = glm::vec2(safe.x, screen.y - safe.y - safe.height) / screen;
  rect->anchorMax = glm::vec2(safe.x + safe.width, screen.y - safe.y) / screen;
  // With no size delta or offset the rectangle fills exactly the area between its anchors.
  rect->sizeDelta = glm::vec2(0.0f);
  rect->anchoredPosition = glm::vec2(0.0f);
}
