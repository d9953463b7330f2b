// A horizontal UI slider with a value from 0 to 1: presses and drags along it set the value,
// which stretches the fill rectangle from the left and places the handle.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/callback_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  // Its anchors span from the left edge to the value
  Ref<RectTransform> fillRect;
  // Its anchors sit at the value
  Ref<RectTransform> handleRect;
  CallbackList<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1; a change is reported to onValueChanged
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void OnPointerDown(glm::vec2 screenPoint) override;
  void OnDrag(glm::vec2 screenPoint) override;
  void Awake() override { UpdateVisuals(); }

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("value", value_);
  }

 private:
  void UpdateVisuals();
  void SetFromScreen(glm::vec2 screenPoint);

  float value_ = 0.0f;
};

}  // namespace engine
