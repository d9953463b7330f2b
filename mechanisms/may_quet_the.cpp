/*
 * Judges a card swipe from the card's local x. Init resets the lamps and the card, and CheckState
 * then recolours the lamps for each position it is given. The first position that turns both green
 * latches IsCompleted and schedules the controller's Completed.
 */
#include "mechanisms/may_quet_the.h"

#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "mechanisms/object_trigger_controller.h"
#include "mechanisms/the_quet.h"

bool MayQuetThe::IsWired() {
  if (Point1Red && Point2Red && Point1Green && Point2Green && TheQuet) return true;
  // CheckState runs on every drag step, so without this flag a broken reader would fill the log.
  if (!reported_) {
    engine::Log::Error(engine::Describe(*this) +
                       ": needs Point1Red, Point2Red, Point1Green, Point2Green and TheQuet; the "
                       "card swipe does nothing");
    reported_ = true;
  }
  return false;
}

void MayQuetThe::Init() {
  IsCompleted = false;
  gameObject().SetActive(true);
  if (!IsWired()) return;
  // Set by hand, because LoadStart moves the card without calling CheckState.
  Point1Red->gameObject()->SetActive(true);
  Point2Red->gameObject()->SetActive(true);
  Point1Green->gameObject()->SetActive(false);
  Point2Green->gameObject()->SetActive(false);
  TheQuet->LoadStart();
}

void MayQuetThe::CheckState(float dx) {
  // Once solved, further dragging neither changes the lamps nor schedules a second completion.
  if (IsCompleted || !IsWired()) return;
  // A lamp turns green once the card is at or past its threshold
  const float threshold1 = Point1Green->localPosition().x;
  const float threshold2 = Point2Green->localPosition().x;
  // With thresholds of -0.1 and 0.05, say, a card at 0 leaves lamp 1 red and lamp 2 green; at -0.1
  // both are green.
  Point1Red->gameObject()->SetActive(threshold1 < dx);
  Point1Green->gameObject()->SetActive(dx <= threshold1);
  Point2Red->gameObject()->SetActive(threshold2 < dx);
  Point2Green->gameObject()->SetActive(dx <= threshold2);
  if (Point1Green->gameObject()->activeSelf() && Point2Green->gameObject()->activeSelf()) {
    IsCompleted = true;
    world()
        .tweens()
        .DelayedCall(kCompleteDelay,
                     [] {
                       // Looked up when the delay ends, as the controller may be gone by then.
                       if (auto controller = ObjectTriggerController::Instance())
                         controller->Completed();
                     })
        .SetUpdate(true)
        .SetTarget(this);
    return;
  }
  IsCompleted = false;
}
