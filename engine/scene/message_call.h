// A named operation (declared with v.Message) that content wires to be sent to an object.
#pragma once

#include <string>

#include "engine/scene/game_object.h"

namespace engine {

struct MessageCall {
  Ref<GameObject> target;
  std::string message;

  template <class V>
  void Reflect(V& v) {
    v("target", target);
    v("message", message);
  }
};

}  // namespace engine
