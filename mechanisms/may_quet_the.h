// The card reader of the card swipe: two lamps, each shown red or green by activating one of two
// objects, follow the card along the slot; once both are green the swipe is solved 2 s later.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class TheQuet;

class MayQuetThe : public engine::Component {
 public:
  // Unscaled: the crowd's time scale has no say over a mini-game
  static constexpr float kCompleteDelay = 2.0f;

  engine::Ref<engine::Transform> Point1Red;
  engine::Ref<engine::Transform> Point2Red;
  // Their local x are the lamps' thresholds, on the card's own parent
  engine::Ref<engine::Transform> Point1Green;
  engine::Ref<engine::Transform> Point2Green;
  bool IsCompleted = false;
  engine::Ref<::TheQuet> TheQuet;

  void Init();
  void CheckState(float dx);

  template <class V>
  void Reflect(V& v) {
    v("Point1Red", Point1Red);
    v("Point2Red", Point2Red);
    v("Point1Green", Point1Green);
    v("Point2Green", Point2Green);
    v("IsCompleted", IsCompleted);
    v("TheQuet", TheQuet);
  }

 private:
  // A reader without its lamps or card logs once and judges nothing
  bool IsWired();

  bool reported_ = false;
};
