// Scenes by build index: loading (at once or asynchronously, single or additive), unloading,
// the active scene and the scene of objects that survive scene loads.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback_list.h"
#include "engine/scene/scene.h"

namespace engine {

class ObjectWorld;
class Template;

class SceneManager {
 public:
  explicit SceneManager(ObjectWorld& world);

  void SetBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
  const std::vector<std::string>& buildList() const { return buildList_; }

  // Null, with the error logged, for an unknown index or unreadable scene
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(Scene& scene);

  Scene* GetSceneByBuildIndex(int buildIndex);
  Scene* GetSceneByName(std::string_view name);
  // The scene new objects without a parent go to
  Scene& activeScene();
  void SetActiveScene(Scene& scene);
  // Loaded scenes, not counting the one of objects that survive scene loads
  int sceneCount() const;
  Scene& dontDestroyOnLoadScene() { return dontDestroy_; }

  // After a scene's objects woke, before any of them started
  CallbackList<Scene&> sceneLoaded;

 private:
  friend class ObjectWorld;
  // Runs the queued loads at its point of the frame
  friend class World;

  void ProcessOperations();
  Template* FindSceneContent(int buildIndex);
  Scene* Activate(int buildIndex, Template& content, LoadSceneMode mode);
  Scene& TargetScene();

  ObjectWorld& world_;
  std::vector<std::string> buildList_;
  std::list<Scene> scenes_;
  Scene dontDestroy_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextHandle_ = 1;
  std::vector<std::shared_ptr<AsyncOperation>> operations_;
};

}  // namespace engine
