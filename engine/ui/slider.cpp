/*
 * Turns presses and drags into a clamped value and shows it by moving the horizontal anchors of
 * the fill and the handle. Pointer input goes through SetFromScreen to SetValue, so it notifies
 * listeners just as a call from code does. The visuals are updated before the listeners run.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/scene/object_world.h"
#include "engine/ui/canvas.h"

namespace engine {

void Slider::SetValue(float value) {
  float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so dragging further past an end reports nothing new.
  if (value_ != before) ObjectWorld::Invoke([this] { onValueChanged.Invoke(value_); });
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (fillRect) {
    fillRect->anchorMin.x = 0.0f;
    fillRect->anchorMax.x = value_;
  }
  if (handleRect) {
    handleRect->anchorMin.x = value_;
    handleRect->anchorMax.x = value_;
  }
}

void Slider::SetFromScreen(glm::vec2 screenPoint) {
  // The handle moves over its parent's width, else the fill over its parent's, else the slider's
  const GameObject* track = &gameObject();
  for (const RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (part && part->transform().parent()) {
      track = part->transform().parent()->gameObject();
      break;
    }
  }
  UiLayout layout = RectTransform::LayoutOf(*track);
  if (!layout.canvas || layout.rect.width <= 0.0f || layout.space.scale.x == 0.0f) return;
  float canvasX = layout.canvas->ScreenToCanvas(screenPoint).x;
  float localX = (canvasX - layout.space.origin.x) / layout.space.scale.x;
  // With a track from -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75.
  SetValue((localX - layout.rect.x) / layout.rect.width);
}

void Slider::OnPointerDown(glm::vec2 screenPoint) {
  SetFromScreen(screenPoint);
}

void Slider::OnDrag(glm::vec2 screenPoint) {
  SetFromScreen(screenPoint);
}

}  // namespace engine
