// Base of the behaviour that hangs on a state: told when the state is entered, updated, exited
// or destroyed.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>

#include "core/fsm/fsm_state.h"

namespace Orvane::Core::Runtime::FSM {

// Every operation does nothing here; subclasses override the moments they care about
class FSMAction {
 public:
  explicit FSMAction(FSMState& owner) : owner_(&owner) {}
  FSMAction(const FSMAction&) = delete;
  FSMAction& operator=(const FSMAction&) = delete;
  virtual ~FSMAction() = default;

  // Builds T(owner, args...) and attaches it to the owner's actions, which keep it alive as long
  // as the machine lives: creating an action is what attaches it
  template <std::derived_from<FSMAction> T, class... Args>
  static std::shared_ptr<T> Create(FSMState& owner, Args&&... args) {
    auto action = std::make_shared<T>(owner, std::forward<Args>(args)...);
    owner.AddAction(action);
    return action;
  }

  FSMState& GetOwner() const { return *owner_; }

  virtual void OnEnter() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnExit() {}
  virtual void OnDestroy() {}

  // The text form the state's warnings name the action by: its class name
  virtual std::string ToString() const;

 private:
  FSMState* owner_;
};

}  // namespace Orvane::Core::Runtime::FSM
