/*
 * Runs a controller's state graph once per update and turns the result into a local position and
 * rotation. Initialise records the rest pose and fills the parameters; Advance then takes at most
 * one transition, picks the clip, moves the state's time, fires the events passed on the way and
 * poses the model. Setters only store values, which the transitions test at the next Advance. The
 * current state and clip are pointers into the controller's vectors, so those vectors must not
 * change while it plays. Event messages run other components' code in the middle of an update,
 * hence the repeated checks that the object lives and the clip is the same.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/motion_library.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"
#include "engine/scene/transform.h"

namespace engine {

void Animator::Awake() {
  // What a component that woke earlier set or played stands; a later Awake starts over
  const bool usedBeforeWaking = initialised_ && !awoken_;
  awoken_ = true;
  if (!usedBeforeWaking) Initialise();
}

void Animator::Initialise() {
  Transform& target = model ? *model : transform();
  restPosition_ = target.localPosition();
  restRotation_ = target.localRotation();
  parameters_.clear();
  // Returns with initialised_ still false, so a controller assigned later is picked up at the next
  // setter or Play call.
  if (!controller) return;
  for (const AnimatorParameter& parameter : controller->parameters) {
    parameters_[parameter.name] = {parameter.type, parameter.defaultValue};
  }
  // The start state falls back in order: startState, the controller's defaultState, then the first
  // state listed.
  const AnimatorState* start = controller->FindState(startState);
  if (!startState.empty() && !start) {
    Log::Warning(fmt::format("{}: has no start state '{}'", Describe(*this), startState));
  }
  if (!start) start = controller->FindState(controller->defaultState);
  if (start) {
    Enter(*start);
  } else if (!controller->states.empty()) {
    Enter(controller->states.front());
  }
  initialised_ = true;
  // Posed now, not at the first update: the physics steps before it, and lowered spikes must
  // not stand raised for that step
  if (IsAlive()) Pose(clip_);
}

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  if (!initialised_) Initialise();
  auto it = parameters_.find(name);
  // A parameter of another type counts as missing, so SetFloat on an Int parameter warns and
  // changes nothing.
  if (it == parameters_.end() || it->second.type != type) {
    Log::Warning(fmt::format("{}: has no parameter '{}' of that kind", Describe(*this), name));
    return nullptr;
  }
  return &it->second;
}

// Unlike the setters' lookup, this neither initialises nor warns: before initialisation the
// getters return false or 0.
const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() || it->second.type != type ? nullptr : &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* parameter = Find(name, AnimatorParameterType::Bool)) {
    parameter->value = value ? 1.0f : 0.0f;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* parameter = Find(name, AnimatorParameterType::Bool);
  return parameter && parameter->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* parameter = Find(name, AnimatorParameterType::Float)) parameter->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* parameter = Find(name, AnimatorParameterType::Float);
  return parameter ? parameter->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* parameter = Find(name, AnimatorParameterType::Int)) {
    // Every type shares one float slot, so integers are exact only up to 16,777,216 in magnitude.
    parameter->value = static_cast<float>(value);
  }
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* parameter = Find(name, AnimatorParameterType::Int);
  return parameter ? static_cast<int>(parameter->value) : 0;
}

void Animator::SetTrigger(std::string_view name) {
  // Stays raised until a taken transition tests it or ResetTrigger lowers it.
  if (Parameter* parameter = Find(name, AnimatorParameterType::Trigger)) parameter->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* parameter = Find(name, AnimatorParameterType::Trigger)) parameter->value = 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
  return parameters_.contains(name);
}

void Animator::Play(std::string_view stateName) {
  if (!initialised_) Initialise();
  const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
  if (!state) {
    Log::Warning(fmt::format("{}: has no state '{}'", Describe(*this), stateName));
    return;
  }
  // Playing the current state again restarts it from time 0. The model itself moves at the next
  // pose.
  Enter(*state);
}

void Animator::Enter(const AnimatorState& state) {
  state_ = &state;
  current_ = state.name;
  stateTime_ = 0.0f;
  clip_ = CurrentClip();
  // Events at the very start of a clip fire on entry
  if (clip_) FireEvents(*clip_, -1.0f, 0.0f);
}

const AnimationClip* Animator::CurrentClip() const {
  if (!state_ || state_->clips.empty()) return nullptr;
  size_t index = 0;
  if (!state_->clipSelector.empty()) {
    auto it = parameters_.find(state_->clipSelector);
    float value = it == parameters_.end() ? 0.0f : it->second.value;
    // With scale 10, a value of 0.24 gives 2.4 and so clip 2; with five clips, a value of 1 gives
    // 10, clamped to clip 4. A missing selector parameter counts as 0.
    long rounded = std::lround(value * state_->clipSelectorScale);
    index = static_cast<size_t>(
        std::clamp<long>(rounded, 0, static_cast<long>(state_->clips.size()) - 1));
  }
  return &state_->clips[index];
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  auto it = parameters_.find(condition.parameter);
  // An unknown parameter fails every mode, IfNot included.
  if (it == parameters_.end()) return false;
  float value = it->second.value;
  switch (condition.mode) {
    case ConditionMode::If:
      return value != 0.0f;
    case ConditionMode::IfNot:
      return value == 0.0f;
    case ConditionMode::Greater:
      return value > condition.threshold;
    case ConditionMode::Less:
      return value < condition.threshold;
    case ConditionMode::Equals:
      return value == condition.threshold;
    case ConditionMode::NotEqual:
      return value != condition.threshold;
  }
  return false;
}

void Animator::TakeTransitions() {
  // List order is priority: the first transition that passes every test wins.
  for (const AnimatorTransition& transition : controller->transitions) {
    // A transition from any state skips the state it leads to; otherwise it would re-enter that
    // state at each update while its conditions hold.
    bool fromHere =
        transition.from.empty() ? transition.to != current_ : transition.from == current_;
    if (!fromHere) continue;
    // With exitTime 0.75, a 2 second clip holds the transition back until 1.5 seconds.
    if (transition.hasExitTime && clip_ && clip_->length > 0.0f &&
        stateTime_ < transition.exitTime * clip_->length) {
      continue;
    }
    if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorCondition& c) { return Holds(c); })) {
      continue;
    }
    const AnimatorState* target = controller->FindState(transition.to);
    if (!target) continue;
    // A taken transition uses up the triggers it tested
    for (const AnimatorCondition& condition : transition.conditions) {
      // The lookup cannot fail here, since Holds has already rejected conditions on unknown
      // parameters.
      auto it = parameters_.find(condition.parameter);
      if (it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
    }
    Enter(*target);
    return;
  }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  for (const AnimationEvent& event : clip.events) {
    const float at = event.TimeIn(clip.length);
    // The window excludes `from` and includes `to`, so an event on the boundary of two updates
    // fires once. A `from` of -1 lets in events at time 0.
    if (at > from && at <= to) gameObject().SendMessage(event.function);
    // A message may have switched the state, disabled or destroyed us
    if (!IsAlive() || clip_ != &clip) return;
  }
}

void Animator::Advance(float delta) {
  if (!initialised_ || !controller || !state_) return;
  TakeTransitions();
  // Chosen again at each update because the selector parameter may have changed within the state;
  // the state's time carries over.
  clip_ = CurrentClip();
  const AnimationClip* clip = clip_;
  float from = stateTime_;
  float to = stateTime_ + delta * speed * state_->speed;
  // Stored before any event fires, so that a handler entering another state can reset it to 0.
  stateTime_ = to;
  if (clip && clip->length > 0.0f) {
    const auto playing = [&] { return IsAlive() && clip_ == clip; };
    if (clip->loop) {
      // Each pass over the clip's end fires the rest of that pass, then starts the next one
      while (to > clip->length && playing()) {
        // For a 1 second clip going from 0.9 to 1.2, this fires events after 0.9 up to 1.0, then
        // the last call fires those from 0 to 0.2.
        FireEvents(*clip, from, clip->length);
        from = -1.0f;
        to -= clip->length;
      }
      if (playing()) {
        FireEvents(*clip, from, to);
        stateTime_ = to;
      }
    } else if (from < clip->length) {
      FireEvents(*clip, from, std::min(to, clip->length));
    }
  }
  if (IsAlive()) Pose(clip_);
}

void Animator::Update() {
  Advance(time().deltaTime);
}

// Divides by the length, so callers check first that it is above zero.
float Animator::Phase(const AnimationClip& clip) const {
  const float played =
      clip.loop ? std::fmod(stateTime_, clip.length) : std::min(stateTime_, clip.length);
  return played / clip.length;
}

void Animator::Pose(const AnimationClip* clip) {
  Transform& target = model ? *model : transform();
  MotionPose pose;
  if (clip && clip->motion == kMoveMotion) {
    // A Move clip without length holds its end pose
    pose = MoveBetween(clip->from, clip->to, clip->length > 0.0f ? Phase(*clip) : 1.0f);
  } else if (clip && clip->length > 0.0f && !clip->motion.empty()) {
    const MotionLibrary* motions = objectWorld().service<MotionLibrary>();
    if (MotionFunction motion = motions ? motions->Find(clip->motion) : nullptr) {
      pose = motion(Phase(*clip), restRotation_);
    }
  }
  // Built from the rest pose at each call, so offsets and turns never accumulate. The turn is
  // multiplied on the right and so acts in the rest pose's own axes.
  target.SetLocalPosition(restPosition_ + pose.offset);
  target.SetLocalRotation(restRotation_ * pose.turn);
}

}  // namespace engine
