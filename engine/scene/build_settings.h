// The scenes of the build, by build index, as the content's "BuildSettings" asset lists them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class BuildSettings : public Asset {
 public:
  std::vector<std::string> scenes;

  template <class V>
  void Reflect(V& v) {
    v("scenes", scenes);
  }
};

}  // namespace engine
