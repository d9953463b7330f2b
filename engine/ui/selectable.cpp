#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_view.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // A view on its way out takes no more presses, so its controls cannot fire twice
  for (const Transform* node = &transform(); node; node = node->parent()) {
    const auto* view = node->gameObject()->GetComponent<UIView>();
    if (view && view->state() == UIView::State::Hiding) return false;
  }
  return CanvasGroup::EffectOn(gameObject()).interactable;
}

Graphic* Selectable::ResolvedTargetGraphic() const {
  if (targetGraphic) return targetGraphic.get();
  return GetComponent<Graphic>();
}

glm::vec4 Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

}  // namespace engine
