// One per-frame call for every registered tickable, group by group in the order the groups were
// first used, members in the order they were added.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/singleton/singleton.h"
#include "core/tick/i_tickable.h"

namespace Orvane::Core::Runtime::TickManager {

class TickManager : public Singleton::Singleton<TickManager> {
 public:
  static constexpr Runtime::Singleton::SingletonAttribute kSingletonAttribute{"UpdateManager",
                                                                              true};

  // Ahead of ordinary components, so tickables update before their Update calls
  int ExecutionOrder() const override { return -4997; }

  // Appends, without a duplicate check, and tells the tickable its index in the group
  void AddTickable(ITickable* tickable);
  // Removes the first occurrence; the group stays even when it empties
  void RemoveTickable(ITickable* tickable);

  const std::unordered_map<int, std::vector<ITickable*>>& TickableDict() const {
    return tickableDict;
  }
  // A flat list kept for callers that want one; registration does not fill it
  const std::vector<ITickable*>& TickableList() const { return tickableList; }

  void Update() override;

 protected:
  void Init() override;

 private:
  std::unordered_map<int, std::vector<ITickable*>> tickableDict;
  std::vector<ITickable*> tickableList;
  // Group IDs in the order of their first registration
  std::vector<int> keyList;
  // The group being walked this frame and the position of its next member, so that a removal
  // during the walk shifts the walk with the members and skips none of them
  const std::vector<ITickable*>* tickingGroup = nullptr;
  size_t tickingNext = 0;
};

}  // namespace Orvane::Core::Runtime::TickManager
