// Teaches the drag on the first level: once play begins, the hand presses where the joystick
// would be grabbed and slides up as a drag, in a loop, until the player first steers. Sits
// beside the HandController on its overlay.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/message_broker.h"
#include "engine/scene/component.h"

class DragTutorial : public engine::Component {
 public:
  // The level that teaches it
  int level = 1;
  // Where the finger goes down, as shares of the screen's width and height (y down)
  glm::vec2 pressAt{0.5f, 0.78f};
  // How far up the finger slides during the press, as a share of the screen's height
  float dragShare = 0.12f;
  // The hand style shown
  int handType = 1;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("level", level);
    v("pressAt", pressAt);
    v("dragShare", dragShare);
    v("handType", handType);
  }

 private:
  void Begin();
  void End();
  glm::vec2 PressPoint() const;

  engine::Subscription subscription_;
  bool teaching_ = false;
  // Once the player has steered, the lesson is over for the run
  bool learnt_ = false;
  double shownAt_ = 0.0;
};
