// Plays the entrances and exits of a set of UI motions together.
#pragma once

#include <vector>

#include "ui/motion_ui.h"

class MotionGroup : public engine::Component {
 public:
  std::vector<engine::Ref<MotionUI>> motionUIs;
  // False: the group's elements stay put when it is asked to leave
  bool isMoveOut = true;

  void Play();
  void MoveOut();
  // The list becomes every active and enabled motion on this object and below, in hierarchy order
  void GetMotion();

  template <class V>
  void Reflect(V& v) {
    v("motionUIs", motionUIs);
    v("isMoveOut", isMoveOut);
  }
};
