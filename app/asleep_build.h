// Content built once, asleep, to be looked at before it plays: its roots are inactive, so none
// of its components wake and the look leaves no trace in the game, while its objects carry the
// file and the object paths of the real build for the messages that name them.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Template;
class World;
}  // namespace engine

namespace app {

class AsleepBuild {
 public:
  // A template or a scene; the content loader's messages go to the log as it builds
  AsleepBuild(engine::World& world, const engine::Template& content);
  // Destroys what it built
  ~AsleepBuild();
  AsleepBuild(const AsleepBuild&) = delete;
  AsleepBuild& operator=(const AsleepBuild&) = delete;

  // A template's one root, a scene's roots in order; empty when nothing could be built
  const std::vector<engine::GameObject*>& roots() const { return roots_; }
  engine::GameObject* root() const { return roots_.empty() ? nullptr : roots_.front(); }
  // Content errors the loader reported while building
  int errorCount() const { return errors_; }

 private:
  engine::World& world_;
  std::vector<engine::GameObject*> roots_;
  int errors_ = 0;
};

}  // namespace app
