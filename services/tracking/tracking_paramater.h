// The parameter names and values the game may report; the texts reach the analytics services as
// written, mixed case included.
#pragma once

namespace Orvane::Tracking {

struct TrackingParamater {
  static constexpr const char* Ads_Place = "ad_position";
  static constexpr const char* Level = "level";
  static constexpr const char* Main = "main";
  static constexpr const char* Lose = "lose";
  static constexpr const char* GamePlay = "game_Play";
  static constexpr const char* Win = "win";
  static constexpr const char* Voting = "voting";
  static constexpr const char* Skin = "skin";
  static constexpr const char* Chest = "chest";
  static constexpr const char* LuckySpin = "lucky_pin";
  static constexpr const char* DailyReward = "daily_reward";
  static constexpr const char* Name_Custome = "name_custome";
  static constexpr const char* Weapon = "weapon_vault";
  static constexpr const char* Smash_Hammer = "smash_hammer";
};

}  // namespace Orvane::Tracking
