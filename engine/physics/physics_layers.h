// The content's layer collision settings: pairs of layers whose colliders pass through each
// other (and never trigger each other).
#pragma once

#include <vector>

#include "engine/scene/asset.h"

namespace engine {

struct LayerPair {
  int a = 0;
  int b = 0;

  template <class V>
  void Reflect(V& v) {
    v("a", a);
    v("b", b);
  }
};

class PhysicsLayers : public Asset {
 public:
  std::vector<LayerPair> ignoreCollisions;

  template <class V>
  void Reflect(V& v) {
    v("ignoreCollisions", ignoreCollisions);
  }
};

}  // namespace engine
