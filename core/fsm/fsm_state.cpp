// Transitions and action lists of a state.
#include "core/fsm/fsm_state.h"

#include <algorithm>

#include "core/fsm/fsm.h"
#include "core/fsm/fsm_action.h"
#include "engine/base/log.h"

namespace Orvane::Core::Runtime::FSM {

void FSMState::AddTransition(int eventId, FSMState& destination) {
  // Stores the destination's address, not a copy, so that state must outlive this map. A second
  // call for the same event leaves the first entry in place.
  if (!transitionMap_.try_emplace(eventId, &destination).second) {
    engine::Log::Error(fmt::format("state {0} already contains transition for {1}", id_, eventId));
  }
}

FSMState* FSMState::GetTransition(int eventId) const {
  const auto found = transitionMap_.find(eventId);
  return found == transitionMap_.end() ? nullptr : found->second;
}

void FSMState::AddAction(std::shared_ptr<FSMAction> action) {
  if (!action) return;
  // Compares pointers, so two actions of one class can both be listed. FSMAction::Create has
  // already attached its result, and adding that again ends here instead of running it twice.
  if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) {
    engine::Log::Warning("This state already contains " + action->ToString());
    return;
  }
  if (&action->GetOwner() != this) {
    engine::Log::Warning("This state doesn't own " + action->ToString());
  }
  actions_.push_back(std::move(action));
}

void FSMState::SendEvent(int eventId) {
  owner_->SendEvent(eventId);
}

}  // namespace Orvane::Core::Runtime::FSM
