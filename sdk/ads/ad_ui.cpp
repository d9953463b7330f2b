/*
 * Makes the objects that the ad views are composed of. Element creates a positioned child, and
 * Fill or Label then adds a visible component to it; the returned references let the caller change
 * that component later.
 */
#include "sdk/ads/ad_ui.h"

#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace sdk::ad_ui {

engine::GameObject& Element(engine::GameObject& parent, std::string name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
  engine::GameObject& object =
      parent.world().CreateGameObject(std::move(name), &parent.transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  // Offsets are measured from the anchors: with zero offsets, anchors 0.08 and 0.92 span 84% of
  // the parent.
  rect.SetOffsets(offsetMin, offsetMax);
  return object;
}

engine::UIImage& Fill(engine::GameObject& object, glm::vec4 color, float cornerRadius,
                      bool raycastTarget) {
  auto& image = object.AddComponent<engine::UIImage>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  image.raycastTarget = raycastTarget;
  return image;
}

engine::Text& Label(engine::GameObject& object, std::string text, float fontSize, glm::vec4 color,
                    std::string font) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.font = std::move(font);
  return label;
}

}  // namespace sdk::ad_ui
