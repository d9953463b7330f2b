// The text form of a state action.
#include "core/fsm/fsm_action.h"

#include <typeinfo>

#include "engine/scene/object.h"

namespace Orvane::Core::Runtime::FSM {

std::string FSMAction::ToString() const {
  return engine::DemangledName(typeid(*this));
}

}  // namespace Orvane::Core::Runtime::FSM
