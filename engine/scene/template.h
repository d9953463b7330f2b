// An object template (one root) or a scene (several roots) as read from a content file; the
// world builds live objects from it.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/scene/asset.h"

namespace engine {

class Template : public Asset {
 public:
  Template(std::filesystem::path file, nlohmann::json roots, bool isScene)
      : roots_(std::move(roots)), isScene_(isScene) {
    SetFile(std::move(file));
  }

  // An array of object descriptions
  const nlohmann::json& roots() const { return roots_; }
  bool isScene() const { return isScene_; }

 private:
  nlohmann::json roots_;
  bool isScene_;
};

}  // namespace engine
