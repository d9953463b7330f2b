/*
 * Relays entrance and exit calls to the listed motions, skipping empty references, and can rebuild
 * that list from the object's hierarchy.
 */
#include "ui/motion_group.h"

void MotionGroup::Play() {
  for (const auto& motion : motionUIs) {
    if (motion) motion->Play();
  }
}

void MotionGroup::MoveOut() {
  if (!isMoveOut) return;
  for (const auto& motion : motionUIs) {
    if (motion) motion->OutBack();
  }
}

void MotionGroup::GetMotion() {
  motionUIs.clear();
  for (MotionUI* motion : GetComponentsInChildren<MotionUI>()) {
    if (motion->enabled()) motionUIs.emplace_back(motion);
  }
}
