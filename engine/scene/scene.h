// Scenes by build index and the handle of an asynchronous scene load.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool isLoaded = false;
};

enum class LoadSceneMode { Single, Additive };

// Progress stops at 0.9 while activation is held back and reaches 1 once the scene is alive
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  std::function<void()> completed;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool loaded_ = false;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Additive;
};

}  // namespace engine
