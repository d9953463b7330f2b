// The button panel: solved the moment every one of its buttons is pressed.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "mechanisms/door_button.h"

class OpenDoorTrigger : public engine::Component {
 public:
  std::vector<engine::Ref<DoorButton>> buttons;
  bool IsCompleted = false;

  // Shows the panel with every button released; one without buttons is solved at once
  void Init();

  template <class V>
  void Reflect(V& v) {
    v("buttons", buttons);
    v("IsCompleted", IsCompleted);
  }

 private:
  void CheckCompleted();
};
