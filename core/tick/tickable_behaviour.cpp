/*
 * Ties the component's enabled span to its registration with the manager; isAdded lets a disable
 * with no enable before it do nothing.
 */
#include "core/tick/tickable_behaviour.h"

#include <typeinfo>

#include "core/tick/tick_manager.h"

namespace Orvane::Core::Runtime::TickManager {

void TickableBehaviour::OnTickableEnabled() {
  TickManager::Instance()->AddTickable(this);
  isAdded = true;
}

void TickableBehaviour::OnTickableDisabled() {
  if (!isAdded) return;
  // A manager that is gone took the registration with it
  if (TickManager* manager = TickManager::Instance().get()) manager->RemoveTickable(this);
  isAdded = false;
}

int TickableBehaviour::GetId() {
  // Names the base class rather than *this, so subclasses that inherit this get the same value.
  static const int id = static_cast<int>(typeid(TickableBehaviour).hash_code());
  return id;
}

}  // namespace Orvane::Core::Runtime::TickManager
