// One state of a machine: where each event leads from it and the actions it runs.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvane::Core::Runtime::FSM {

class FSM;
class FSMAction;

class FSMState {
 public:
  FSMState(int id, FSM& owner) : id_(id), owner_(&owner) {}
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;

  // Keeps the first destination, with an error logged, when the event already has one
  void AddTransition(int eventId, FSMState& destination);
  // Null when the event has no transition from this state
  FSMState* GetTransition(int eventId) const;

  // An action already listed is not added again; one owned by another state is listed all the
  // same. Both are logged as warnings. A null action is ignored.
  void AddAction(std::shared_ptr<FSMAction> action);
  const std::vector<std::shared_ptr<FSMAction>>& GetActions() const { return actions_; }

  // Forwards to the owning machine
  void SendEvent(int eventId);
  int GetId() const { return id_; }

 private:
  int id_;
  FSM* owner_;
  std::unordered_map<int, FSMState*> transitionMap_;
  std::vector<std::shared_ptr<FSMAction>> actions_;
};

}  // namespace Orvane::Core::Runtime::FSM
