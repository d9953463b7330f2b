// The state graph of an animation controller: parameters, states with their clips, and the
// transitions between them. Clips carry events that call a named operation on the components of
// the animated object; their motion is a pose function the world's motion library names, or
// Move's blend between two poses the clip authors (the models are built from primitives).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/clip_motion.h"
#include "engine/scene/asset.h"

namespace engine {

enum class AnimatorParameterType { Bool = 0, Float = 1, Trigger = 2, Int = 3 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
  }
};

struct AnimationEvent {
  // Seconds from the clip's start
  float time = 0.0f;
  std::string function;
  // Fires when the clip has played to its end, whatever its length; `time` is then unused
  bool atEnd = false;

  // When the event fires, in seconds from the clip's start
  float TimeIn(float clipLength) const { return atEnd ? clipLength : time; }

  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("function", function);
    v("atEnd", atEnd);
  }
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = true;
  // Move, a motion of the world's motion library, or empty: the model stays at rest
  std::string motion;
  std::vector<AnimationEvent> events;
  // The poses a Move clip blends between
  ClipPose from;
  ClipPose to;

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("length", length);
    v("loop", loop);
    v("motion", motion);
    v("events", events);
    v("from", from);
    v("to", to);
  }
};

enum class ConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

struct AnimatorTransition {
  // Empty: from any state
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // When set, the transition waits until the current clip has played this fraction of its length
  bool hasExitTime = false;
  float exitTime = 1.0f;

  template <class V>
  void Reflect(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
  }
};

struct AnimatorState {
  std::string name;
  float speed = 1.0f;
  // Several clips make a selection by a float parameter: clip index = round(value * scale)
  std::vector<AnimationClip> clips;
  std::string clipSelector;
  float clipSelectorScale = 10.0f;

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("speed", speed);
    v("clips", clips);
    v("clipSelector", clipSelector);
    v("clipSelectorScale", clipSelectorScale);
  }
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;

  const AnimatorState* FindState(std::string_view name) const {
    for (const AnimatorState& state : states) {
      if (state.name == name) return &state;
    }
    return nullptr;
  }

  template <class V>
  void Reflect(V& v) {
    v("parameters", parameters);
    v("states", states);
    v("transitions", transitions);
    v("defaultState", defaultState);
  }
};

}  // namespace engine
