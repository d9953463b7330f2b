#include "core/tick/tick_manager.h"

#include <algorithm>

namespace Orvane::Core::Runtime::TickManager {
namespace {

// Sized so that registration does not reallocate in ordinary use
constexpr size_t kGroupCapacity = 1000;
constexpr size_t kMemberCapacity = 500;

}  // namespace

void TickManager::Init() {
  keyList.reserve(kGroupCapacity);
  tickableDict.reserve(kGroupCapacity);
  tickableList.reserve(kGroupCapacity);
}

void TickManager::AddTickable(ITickable* tickable) {
  const int id = tickable->GetId();
  auto [group, created] = tickableDict.try_emplace(id);
  if (created) {
    group->second.reserve(kMemberCapacity);
    keyList.push_back(id);
  }
  group->second.push_back(tickable);
  tickable->SetListIndex(static_cast<int>(group->second.size()) - 1);
}

void TickManager::RemoveTickable(ITickable* tickable) {
  auto group = tickableDict.find(tickable->GetId());
  if (group == tickableDict.end()) return;
  std::vector<ITickable*>& members = group->second;
  auto found = std::find(members.begin(), members.end(), tickable);
  if (found == members.end()) return;
  const auto index = static_cast<size_t>(found - members.begin());
  members.erase(found);
  if (&members == tickingGroup && index < tickingNext) --tickingNext;
}

void TickManager::Update() {
  // Both counts are read again at every step: members and groups added during the walk are
  // called in the same frame
  for (size_t key = 0; key < keyList.size(); ++key) {
    std::vector<ITickable*>& members = tickableDict.at(keyList[key]);
    tickingGroup = &members;
    for (tickingNext = 0; tickingNext < members.size();) {
      ITickable* member = members[tickingNext++];
      // One failing member is logged and does not cost the others their update
      engine::World::Invoke([&] { member->OnTickableUpdated(time().deltaTime); });
    }
  }
  tickingGroup = nullptr;
}

}  // namespace Orvane::Core::Runtime::TickManager
