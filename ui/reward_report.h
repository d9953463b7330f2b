// The analytics report of a level skipped for a reward: "reward_completed" with "ad_position".
// One call for both skip controls, so the analytics layer is connected in one place.
#pragma once

#include <string_view>

namespace engine {
class World;
}

void ReportRewardCompleted(engine::World& world, std::string_view adPosition);
