// Checks a mechanism's references when it starts and reports everything missing in one error
// that names the object, so that a broken template is found at once and not at the first press.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

// Contacts of a body's colliders reach the body's object too, so a mechanism's trigger collider
// may sit on its object or, when the object carries a rigid body, below it
bool HasTriggerVolume(const engine::GameObject& object);

class WiringCheck {
 public:
  explicit WiringCheck(const engine::Component& owner);

  void Require(bool present, std::string_view problem);
  template <class R>
  void RequireAll(const std::vector<R>& refs, std::string_view problem) {
    for (const R& ref : refs) {
      if (!ref) {
        Require(false, problem);
        return;
      }
    }
  }
  // A trigger collider on the owner's own object, where its contacts arrive
  void RequireTriggerVolume();
  // Logs the problems found, if any; true when there were none
  bool Report() const;

 private:
  const engine::Component& owner_;
  std::vector<std::string> problems_;
};
