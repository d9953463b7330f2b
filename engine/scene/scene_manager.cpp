/*
 * Turns build indices into live scenes and keeps the list of those loaded. An index is looked up
 * in the build list, its content is fetched as a scene Template, and Activate adds the Scene entry
 * and has a TemplateBuilder fill it, while building_ names the scene that new objects go to.
 * Queued loads take the same path, split over calls of ProcessOperations. Scene pointers rely on
 * scenes_ being a list, whose other entries keep their addresses when one is added or removed.
 */
#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/object_world.h"
#include "engine/scene/template.h"
#include "engine/scene/template_builder.h"

namespace engine {

SceneManager::SceneManager(ObjectWorld& world) : world_(world) {
  dontDestroy_.name = "DontDestroyOnLoad";
  dontDestroy_.isLoaded = true;
  // Handles of the scenes in scenes_ count up from 1, so -1 stays apart from them.
  dontDestroy_.handle = -1;
}

Template* SceneManager::FindSceneContent(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Resources& resources = world_.resources();
    const bool listed = resources.Exists("BuildSettings");
    // Null when its file is broken, which its loading has reported
    const Asset* settings = listed ? resources.LoadAsset("BuildSettings") : nullptr;
    Log::Error(listed ? fmt::format("{}Scene with build index {} is not in the build list of "
                                    "BuildSettings ({} scenes; {})",
                                    settings ? Describe(*settings) + ": " : "", buildIndex,
                                    buildList_.size(), resources.FolderList())
                      : fmt::format("Scene with build index {} cannot be loaded: there is no "
                                    "BuildSettings content ({})",
                                    buildIndex, resources.FolderList()));
    return nullptr;
  }
  Template* content = world_.resources().Load<Template>(buildList_[buildIndex]);
  if (content && !content->isScene()) {
    Log::Error(fmt::format("{}: '{}' is an object template, not a scene", content->file().string(),
                           buildList_[buildIndex]));
    return nullptr;
  }
  return content;
}

// The content is found before anything is unloaded, so a single load that fails here leaves the
// current scenes as they were.
Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Template* content = FindSceneContent(buildIndex);
  return content ? Activate(buildIndex, *content, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex_ = buildIndex;
  operation->mode_ = mode;
  operations_.push_back(operation);
  return operation;
}

// Moves an operation on by at most one stage per call: with activation allowed, the first call
// ends at 0.9 and the next one at 1.
void SceneManager::ProcessOperations() {
  // Operations finished this frame are kept until after the loop; completion callbacks may
  // start new loads
  std::vector<std::shared_ptr<AsyncOperation>> current = operations_;
  for (const auto& operation : current) {
    if (!operation->loaded_) {
      // Reading the content is the loading stage; activation waits for a later frame
      operation->loaded_ = true;
      if (!FindSceneContent(operation->buildIndex_)) {
        operation->progress_ = 1.0f;
        operation->done_ = true;
      } else {
        operation->progress_ = 0.9f;
      }
      continue;
    }
    if (operation->done_ || !operation->allowSceneActivation) continue;
    if (Template* content = FindSceneContent(operation->buildIndex_)) {
      Activate(operation->buildIndex_, *content, operation->mode_);
    }
    operation->progress_ = 1.0f;
    operation->done_ = true;
    if (operation->completed) ObjectWorld::Invoke(operation->completed);
  }
  // Erases from the member, not from the copy, so loads queued by the callbacks stay for the next
  // call.
  std::erase_if(operations_, [](const auto& operation) { return operation->done_; });
}

Scene* SceneManager::Activate(int buildIndex, Template& content, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // UnloadScene removes entries from scenes_, so the pointers are collected before the first
    // call.
    std::vector<Scene*> loaded;
    for (Scene& scene : scenes_) loaded.push_back(&scene);
    for (Scene* scene : loaded) UnloadScene(*scene);
  }
  Scene& scene = scenes_.emplace_back();
  scene.name = buildList_[buildIndex];
  scene.buildIndex = buildIndex;
  scene.handle = nextHandle_++;
  scene.isLoaded = true;
  // An additive load leaves an active scene in place; a single load has just unloaded it, so the
  // new one takes over.
  if (!active_) active_ = &scene;
  // Restored after the build, so a load started while another scene is being built hands the
  // target back to that scene.
  Scene* previous = building_;
  building_ = &scene;
  TemplateBuilder(world_).Build(content, nullptr);
  building_ = previous;
  sceneLoaded.Invoke(scene);
  return &scene;
}

// Gathers the scene's roots before destroying any, so objects_ is not walked while objects go
// away. A reference to an entry of scenes_ is dead on return, because the entry is removed here.
void SceneManager::UnloadScene(Scene& scene) {
  std::vector<GameObject*> roots;
  for (const auto& object : world_.objects_) {
    if (object->IsAlive() && object->scene() == &scene && !object->transform().parent()) {
      roots.push_back(object.get());
    }
  }
  for (GameObject* root : roots) world_.DestroyImmediate(root);
  scene.isLoaded = false;
  if (active_ == &scene) active_ = nullptr;
  scenes_.remove_if([&scene](const Scene& entry) { return &entry == &scene; });
  // The oldest scene still loaded takes over; with none left, activeScene() makes an untitled one
  // when next asked.
  if (!active_ && !scenes_.empty()) active_ = &scenes_.front();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (Scene& scene : scenes_) {
    if (scene.buildIndex == buildIndex) return &scene;
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (Scene& scene : scenes_) {
    if (scene.name == name) return &scene;
  }
  return nullptr;
}

Scene& SceneManager::activeScene() {
  if (!active_) {
    // Objects made before any scene is loaded (tests, tools) go to an untitled scene
    Scene& scene = scenes_.emplace_back();
    scene.name = "Untitled";
    scene.handle = nextHandle_++;
    scene.isLoaded = true;
    active_ = &scene;
  }
  return *active_;
}

void SceneManager::SetActiveScene(Scene& scene) {
  active_ = &scene;
}

int SceneManager::sceneCount() const {
  return static_cast<int>(scenes_.size());
}

// Objects of a scene under construction go to it even while another scene is the active one.
Scene& SceneManager::TargetScene() {
  return building_ ? *building_ : activeScene();
}

}  // namespace engine
