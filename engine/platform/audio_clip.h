// A sound file in the content folders, referenced by name.
#pragma once

#include <string>

#include "engine/scene/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  std::string file;

  template <class V>
  void Reflect(V& v) {
    v("file", file);
  }
};

}  // namespace engine
