// Plays an animation controller on an object: keeps its parameters, follows its transitions,
// fires clip events as named messages to the object's components and moves the model.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"

namespace engine {

class Animator : public Component {
 public:
  AnimatorController* controller = nullptr;
  // The transform the clips move; the animator's own when empty
  Ref<Transform> model;
  float speed = 1.0f;
  // The state to start in; the controller's default state when empty
  std::string startState;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at once, from its start
  void Play(std::string_view stateName);
  const std::string& CurrentStateName() const { return current_; }
  // Seconds played in the current state
  float StateTime() const { return stateTime_; }

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("controller", controller);
    v("model", model);
    v("speed", speed);
    v("startState", startState);
  }

  // Advances the controller by `delta` seconds; Update calls it with the frame's delta
  void Advance(float delta);

 private:
  struct Parameter {
    AnimatorParameterType type;
    float value;
  };

  Parameter* Find(std::string_view name, AnimatorParameterType type);
  const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
  bool Holds(const AnimatorCondition& condition) const;
  void TakeTransitions();
  // Reads the rest pose and the parameters' defaults, and enters and poses the start state: at
  // Awake, or earlier at the first use when a component that woke first sets a parameter or plays
  // a state
  void Initialise();
  void Enter(const AnimatorState& state);
  const AnimationClip* CurrentClip() const;
  void FireEvents(const AnimationClip& clip, float from, float to);
  // 0 to 1 over the current pass of a clip with a length
  float Phase(const AnimationClip& clip) const;
  void Pose(const AnimationClip* clip);

  std::map<std::string, Parameter, std::less<>> parameters_;
  std::string current_;
  const AnimatorState* state_ = nullptr;
  const AnimationClip* clip_ = nullptr;
  float stateTime_ = 0.0f;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool initialised_ = false;
  bool awoken_ = false;
};

}  // namespace engine
