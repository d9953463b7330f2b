// A finite-state machine with integer state IDs and event-keyed transitions; its owner starts
// it, forwards the frame update and sends it events.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "core/fsm/fsm_state.h"
#include "core/fsm/state_action_type.h"

namespace Orvane::Core::Runtime::FSM {

// Main thread only. Problems are logged and leave the machine as it was. A transition caused by
// an action runs completely at once; the rest of the interrupted run of actions is skipped.
class FSM {
 public:
  explicit FSM(std::string name) : name_(std::move(name)) {}
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

  const std::string& Name() const { return name_; }

  // Null, with a warning, when the ID is taken; the machine keeps the state
  FSMState* AddState(int id);
  void Start(int stateId);
  // Exits the current state and enters `state`, even when `state` is the current one
  void ChangeToState(FSMState& state);
  // Runs the state's enter actions only
  void EnterState(FSMState& state);
  // Update and Destroy do nothing before Start
  void Update(float dt);
  void Destroy();
  // Logs a warning and changes nothing when the current state (or a machine not yet started)
  // has no transition for the event
  void SendEvent(int eventId);
  // The state IDs, 0 when there is none
  int GetCurrentState() const;
  int GetPreviousState() const;

 private:
  void ExitState(FSMState& state);
  void ProcessStateAction(FSMState& state, StateActionType type, float dt = 0.0f);

  std::string name_;
  FSMState* currentState_ = nullptr;
  FSMState* previousState_ = nullptr;
  std::unordered_map<int, FSMState> stateMap_;
};

}  // namespace Orvane::Core::Runtime::FSM
