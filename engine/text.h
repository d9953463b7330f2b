// A text label.
#pragma once

#include <string>

#include "engine/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
  }
};

}  // namespace engine
