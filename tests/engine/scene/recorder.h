// Test components that write every lifecycle call into one shared journal ("A.Awake"), so a
// test can check the whole order of calls with a single expectation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace engine::test {

// Cleared by each fixture; components made by the type registry cannot be handed a log
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> entries;
  return entries;
}

inline std::vector<std::string> TakeJournal() {
  return std::exchange(Journal(), {});
}

// Expected journals are written per phase and compared as one
inline std::vector<std::string> Joined(std::vector<std::string> first,
                                       const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class Recorder : public Component {
 public:
  Recorder() = default;
  explicit Recorder(std::string label) : label(std::move(label)) {}

  // Empty: the object's name
  std::string label;
  // Extra behaviour run after a hook is recorded, keyed by the hook's name ("Update")
  std::map<std::string, std::function<void()>, std::less<>> on;

  template <class V>
  void Reflect(V& v) {
    v("label", label);
  }

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool paused) override {
    Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }
  void OnApplicationQuit() override { Record("OnApplicationQuit"); }

  std::string Label() const { return label.empty() ? gameObject().name() : label; }

 protected:
  void Record(std::string_view hook) {
    Journal().push_back(Label() + "." + std::string(hook));
    // A copy, so an action may replace or erase itself
    if (auto action = on.find(hook); action != on.end()) std::function<void()>(action->second)();
  }
};

template <int Order>
class OrderedRecorder : public Recorder {
 public:
  int ExecutionOrder() const override { return Order; }
};

// A new object of that name holding one T
template <class T = Recorder>
T& Spawn(World& world, std::string name, Transform* parent = nullptr) {
  return world.CreateGameObject(std::move(name), parent).AddComponent<T>();
}

// The labels of found recorders, in order
template <class T>
std::vector<std::string> Labels(const std::vector<T*>& recorders) {
  std::vector<std::string> labels;
  for (const T* recorder : recorders) labels.push_back(recorder->Label());
  return labels;
}

}  // namespace engine::test
