/*
 * Runs the press as a tween from wherever the button is now to PositionEnd, and reports it only
 * when the slide is done.
 */
#include "mechanisms/door_button.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

void DoorButton::LoadPositionStart() {
  IsCompleted = false;
  transform().SetLocalPosition(PositionStart);
}

void DoorButton::OnPointerTap(const engine::PointerEvent&) {
  engine::Ref<engine::Transform> moved(&transform());
  engine::Ref<DoorButton> self(this);
  world()
      .tweens()
      .To([moved] { return moved ? moved->localPosition() : glm::vec3(0.0f); },
          [moved](glm::vec3 position) {
            if (moved) moved->SetLocalPosition(position);
          },
          PositionEnd, kPressDuration)
      .SetTarget(this)
      .OnComplete([self] {
        if (!self) return;
        // Set before the callback, so code that checks the buttons from there finds this one
        // pressed.
        self->IsCompleted = true;
        if (self->callback) self->callback();
      });
}
