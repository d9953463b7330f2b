// State changes, events and the runs of a state's actions.
#include "core/fsm/fsm.h"

#include <cstddef>
#include <string>

#include "core/fsm/fsm_action.h"
#include "engine/base/log.h"

namespace Orvane::Core::Runtime::FSM {

FSMState* FSM::AddState(int id) {
  const auto [entry, added] = stateMap_.try_emplace(id, id, *this);
  if (!added) {
    engine::Log::Warning("The FSM already contains: " + std::to_string(id));
    return nullptr;
  }
  return &entry->second;
}

void FSM::Start(int stateId) {
  const auto found = stateMap_.find(stateId);
  if (found == stateMap_.end()) {
    engine::Log::Warning("The FSM doesn't contain: " + std::to_string(stateId));
    return;
  }
  ChangeToState(found->second);
}

void FSM::ChangeToState(FSMState& state) {
  if (currentState_) ExitState(*currentState_);
  // An exit action may itself have changed the state; the one current now is the previous one
  previousState_ = currentState_;
  currentState_ = &state;
  EnterState(state);
}

void FSM::EnterState(FSMState& state) {
  ProcessStateAction(state, StateActionType::OnEnter);
}

void FSM::ExitState(FSMState& state) {
  ProcessStateAction(state, StateActionType::OnExit);
}

void FSM::Update(float dt) {
  if (currentState_) ProcessStateAction(*currentState_, StateActionType::OnUpdate, dt);
}

void FSM::Destroy() {
  if (currentState_) ProcessStateAction(*currentState_, StateActionType::OnDestroy);
}

void FSM::SendEvent(int eventId) {
  FSMState* destination = currentState_ ? currentState_->GetTransition(eventId) : nullptr;
  if (!destination) {
    engine::Log::Warning("The current state has no transition for event " +
                         std::to_string(eventId));
    return;
  }
  ChangeToState(*destination);
}

int FSM::GetCurrentState() const {
  return currentState_ ? currentState_->GetId() : 0;
}

int FSM::GetPreviousState() const {
  return previousState_ ? previousState_->GetId() : 0;
}

void FSM::ProcessStateAction(FSMState& state, StateActionType type, float dt) {
  const auto& actions = state.GetActions();
  if (actions.empty()) return;
  const FSMState* remembered = currentState_;
  // The length is read again each step, so an action appended during the run is reached
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // An action changed the state: the rest of this run belongs to a state no longer current
    if (currentState_ != remembered) return;
    FSMAction& action = *actions[i];
    switch (type) {
      case StateActionType::OnEnter:
        action.OnEnter();
        break;
      case StateActionType::OnExit:
        action.OnExit();
        break;
      case StateActionType::OnUpdate:
        action.OnUpdate(dt);
        break;
      case StateActionType::OnDestroy:
        action.OnDestroy();
        break;
    }
  }
}

}  // namespace Orvane::Core::Runtime::FSM
