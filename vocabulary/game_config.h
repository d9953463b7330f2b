// The game's tuning asset. Most fields are schema only and keep their place and type; the
// operations are the few rules the game computes from them.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/scene/asset.h"
#include "vocabulary/game_enums.h"

// Holds the tuning values as public fields with defaults, which Reflect exposes by name to a
// visitor. The small getters combine a switch with its value, so callers need not repeat the
// choice. GetBonus is the one operation with a random result; the other getters depend only on the
// fields and their argument.
class GameConfig : public engine::Asset {
 public:
  int32_t levelRoom = 0;
  float SpeedPlayer = 0.0f;
  int32_t skipCount = 0;
  bool isjoystick = false;
  bool isResetInterAfterReward = false;
  bool isInterWhenNoReward = false;
  int32_t interInterval = 0;
  int32_t interAfterRewardTime = 0;
  bool isResetInterAtFinish = false;
  bool isCustomer = false;
  int32_t levelOpenSkin = 0;
  bool isWeaponVault = false;
  int32_t levelOpenWeapon = 0;
  bool isKillingFree = false;
  // Probability that GetBonus yields gold, 0..1
  float PercentGold = 0.5f;
  int32_t GoldBonus = 0;
  // GetBonus does not read this field: the hammer's chance is whatever PercentGold leaves, so
  // PercentGold 0.7 means hammers about 3 times in 10.
  float PercentHammer = 0.5f;
  bool isShowChest = false;
  bool isShowLucky = false;
  int32_t levelStartLucky = 0;
  bool isShowSmashHammer = false;
  int32_t levelOpenSpecial = 0;
  bool isShowSpecial = false;
  int32_t countVideoSpecialMax = 0;
  bool isShowDailyReward = false;
  int32_t levelOpenDailyReward = 0;
  bool isShowBoss = false;
  float AngleViewBoss = 45.0f;
  bool isSafeAre = false;
  // Blood switch of the death effects
  bool isblood = false;
  bool isMovekey = false;
  // Seconds before the UI manager's delayed result panels appear
  float timedelayLose = 0.0f;
  bool isRewardGoldEnemy = false;
  int32_t RewardGoldEnemy = 0;
  // One switch for both enemy overrides, so view and angle are replaced together or not at all.
  // The two values below default to 0, and the getters return that 0 if the switch is on before
  // they are filled in.
  bool isChangeViewEnemy = false;
  float ViewEnemy = 0.0f;
  float AngleEnemy = 0.0f;

  // With ViewEnemy 6 and a radius of 4 this gives 6 when the switch is on and 4 when it is off.
  float GetViewEnemy(float radius) const { return isChangeViewEnemy ? ViewEnemy : radius; }
  float GetAngleEnemy(float angle) const { return isChangeViewEnemy ? AngleEnemy : angle; }
  // The amount is returned even when the reward is switched off, so the caller must check the
  // second member before paying it out.
  std::pair<int32_t, bool> GetRewardGold() const { return {RewardGoldEnemy, isRewardGoldEnemy}; }
  TypeBonus GetBonus() const;

  template <class V>
  void Reflect(V& v);

 private:
  // Keep the two percentages complementary when a designer edits one
  void ChangePercentGold() { PercentHammer = 1.0f - PercentGold; }
  void ChangePercentHammer() { PercentGold = 1.0f - PercentHammer; }
};

// Defined in the header because it is a template: each visitor type instantiates it where it is
// used.
template <class V>
void GameConfig::Reflect(V& v) {
  // The strings are the names a visitor sees, kept equal to the member names, odd spellings
  // included. A new field needs a line here as well, or visitors never reach it.
  v("levelRoom", levelRoom);
  v("SpeedPlayer", SpeedPlayer);
  v("skipCount", skipCount);
  v("isjoystick", isjoystick);
  v("isResetInterAfterReward", isResetInterAfterReward);
  v("isInterWhenNoReward", isInterWhenNoReward);
  v("interInterval", interInterval);
  v("interAfterRewardTime", interAfterRewardTime);
  v("isResetInterAtFinish", isResetInterAtFinish);
  v("isCustomer", isCustomer);
  v("levelOpenSkin", levelOpenSkin);
  v("isWeaponVault", isWeaponVault);
  v("levelOpenWeapon", levelOpenWeapon);
  v("isKillingFree", isKillingFree);
  // PercentGold and PercentHammer are visited as two independent values; nothing in this function
  // makes them add up to 1.
  v("PercentGold", PercentGold);
  v("GoldBonus", GoldBonus);
  v("PercentHammer", PercentHammer);
  v("isShowChest", isShowChest);
  v("isShowLucky", isShowLucky);
  v("levelStartLucky", levelStartLucky);
  v("isShowSmashHammer", isShowSmashHammer);
  v("levelOpenSpecial", levelOpenSpecial);
  v("isShowSpecial", isShowSpecial);
  v("countVideoSpecialMax", countVideoSpecialMax);
  v("isShowDailyReward", isShowDailyReward);
  v("levelOpenDailyReward", levelOpenDailyReward);
  v("isShowBoss", isShowBoss);
  v("AngleViewBoss", AngleViewBoss);
  v("isSafeAre", isSafeAre);
  v("isblood", isblood);
  v("isMovekey", isMovekey);
  v("timedelayLose", timedelayLose);
  v("isRewardGoldEnemy", isRewardGoldEnemy);
  v("RewardGoldEnemy", RewardGoldEnemy);
  v("isChangeViewEnemy", isChangeViewEnemy);
  v("ViewEnemy", ViewEnemy);
  v("AngleEnemy", AngleEnemy);
}
