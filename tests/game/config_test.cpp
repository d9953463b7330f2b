/*
 * Checks the game's config assets in two ways. The first tests build config objects directly in
 * code and pin their defaults, switches, random choice and lookup. The last one loads the shipped
 * assets through a world's resources, so a slip in the data fails here as well as a slip in the
 * code.
 */
#include <gtest/gtest.h>

#include "engine/scene/random.h"
#include "engine/world.h"
#include "game_world.h"
#include "vocabulary/game_config.h"
#include "vocabulary/materials_config.h"
#include "vocabulary/weapon_config.h"

namespace {

TEST(GameConfigTest, ANewAssetHasItsDefaults) {
  GameConfig config;
  EXPECT_FLOAT_EQ(config.PercentGold, 0.5f);
  EXPECT_FLOAT_EQ(config.PercentHammer, 0.5f);
  EXPECT_FLOAT_EQ(config.AngleViewBoss, 45.0f);
  EXPECT_FALSE(config.isblood);
  EXPECT_FLOAT_EQ(config.timedelayLose, 0.0f);
}

// One switch, isChangeViewEnemy, governs both view distance and angle: while it is off the
// caller's value comes back (7.5), once on the config's own (12). The gold reward instead hands
// its flag back beside the amount.
TEST(GameConfigTest, EnemyViewOverridesApplyOnlyWhenSwitchedOn) {
  GameConfig config;
  config.ViewEnemy = 12.0f;
  config.AngleEnemy = 30.0f;
  EXPECT_FLOAT_EQ(config.GetViewEnemy(7.5f), 7.5f);
  EXPECT_FLOAT_EQ(config.GetAngleEnemy(90.0f), 90.0f);
  config.isChangeViewEnemy = true;
  EXPECT_FLOAT_EQ(config.GetViewEnemy(7.5f), 12.0f);
  EXPECT_FLOAT_EQ(config.GetAngleEnemy(90.0f), 30.0f);
  config.RewardGoldEnemy = 40;
  config.isRewardGoldEnemy = true;
  EXPECT_EQ(config.GetRewardGold(), std::make_pair(40, true));
}

TEST(GameConfigTest, BonusFollowsThePercentOfGold) {
  // The bonus draws from the current world's generator
  engine::World world;
  // A fixed seed makes the counts below the same on every run.
  engine::Random::InitState(7);
  GameConfig config;
  int gold = 0;
  config.PercentGold = 1.0f;
  for (int i = 0; i < 200; ++i) gold += config.GetBonus() == TypeBonus::Gold ? 1 : 0;
  EXPECT_EQ(gold, 200);
  gold = 0;
  // At 0 and 1 the outcome must be certain, so these counts are exact.
  config.PercentGold = 0.0f;
  for (int i = 0; i < 200; ++i) gold += config.GetBonus() == TypeBonus::Gold ? 1 : 0;
  EXPECT_EQ(gold, 0);
  gold = 0;
  config.PercentGold = 0.5f;
  for (int i = 0; i < 2000; ++i) gold += config.GetBonus() == TypeBonus::Gold ? 1 : 0;
  // For 2000 even draws the standard deviation is about 22, so 150 leaves a margin of more than
  // six deviations.
  EXPECT_NEAR(gold, 1000, 150);
}

TEST(MaterialsConfigTest, GetMatInfoReturnsTheFirstSetOfTheColour) {
  MaterialsConfig config;
  config.List.push_back({"pink one", TypeCharacter::Hong});
  config.List.push_back({"pink two", TypeCharacter::Hong});
  config.List.push_back({"blue", TypeCharacter::XanhDuong});
  ASSERT_NE(config.GetMatInfo(TypeCharacter::Hong), nullptr);
  EXPECT_EQ(config.GetMatInfo(TypeCharacter::Hong)->Name, "pink one");
  // A colour without an entry gives null, so callers have to check.
  EXPECT_EQ(config.GetMatInfo(TypeCharacter::Den), nullptr);
}

class ShippedConfigTest : public GameWorldTest {};

TEST_F(ShippedConfigTest, TheShippedAssetsLoadCompletely) {
  // Capturing starts before the world is made, so errors logged during loading reach the count at
  // the end.
  engine::LogCapture log;
  auto& world = MakeWorld();
  auto* materials = world.resources().Load<MaterialsConfig>("MaterialsConfig");
  ASSERT_NE(materials, nullptr);
  for (int colour = 0; colour <= 8; ++colour) {
    const MaterialInfo* info = materials->GetMatInfo(static_cast<TypeCharacter>(colour));
    ASSERT_NE(info, nullptr) << "colour " << colour;
    EXPECT_NE(info->Than, nullptr);
    EXPECT_NE(info->Kinh, nullptr);
    EXPECT_NE(info->Cap, nullptr);
  }
  auto* weapons = world.resources().Load<WeaponConfig>("WeaponConfig");
  ASSERT_NE(weapons, nullptr);
  ASSERT_EQ(weapons->Weapons.size(), 6u) << "one entry per weapon, None to ShotGun";
  // Order matters: an extra entry at index 2 would push weapon 2 to index 3 and fail.
  for (size_t k = 0; k < weapons->Weapons.size(); ++k) {
    EXPECT_EQ(static_cast<size_t>(weapons->Weapons[k].Type), k) << "entry k describes weapon k";
    EXPECT_GT(weapons->Weapons[k].Range, 0.0f);
  }
  auto* config = world.resources().Load<GameConfig>("GameConfig");
  ASSERT_NE(config, nullptr);
  EXPECT_FLOAT_EQ(config->PercentGold, 0.5f) << "fields the file leaves out keep their defaults";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
