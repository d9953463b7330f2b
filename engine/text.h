// A text label.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;

  template <class V>
  void Reflect(V& v) {
    v("text", text);
  }
};

}  // namespace engine
