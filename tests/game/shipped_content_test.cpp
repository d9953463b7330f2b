/*
 * Loads the game's real content and fails on messages that a player would not see but a maintainer
 * should. One test plays each level for a while, one reads each content file and builds each
 * template by itself, and one spawns the death effect of each weapon and checks its parts. All
 * three start capturing the log before the world is made and go through the entries at the end, so
 * a problem at any stage is caught. Minimum counts guard against passing because nothing was
 * found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/death_effects/charactor_ragdoll.h"
#include "actors/death_effects/death_effect.h"
#include "actors/death_effects/die_bazooka.h"
#include "actors/death_effects/die_hammer.h"
#include "actors/death_effects/die_katana.h"
#include "actors/death_effects/die_knife.h"
#include "actors/death_effects/die_normal.h"
#include "actors/death_effects/die_shotgun.h"
#include "actors/game_manager.h"
#include "actors/pool_object.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/scene/template_builder.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "vocabulary/collision_tags.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ShippedContentTest : public GameWorldTest {};

// Clean is information only, but the ad network module's fixed wording logs every interstitial
// that loads as a warning
bool IsClean(const engine::LogCapture::Entry& entry) {
  // The exempted text is matched in full, including the space at its end, so any other warning
  // still counts.
  return entry.level == engine::LogLevel::Info ||
         (entry.level == engine::LogLevel::Warning && entry.message == "OnInterstitial Loaded ");
}

// Every shipped level must come up and run without a single warning or error
TEST_F(ShippedContentTest, EveryLevelRunsCleanly) {
  engine::LogCapture log;
  MakeWorld();
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
  Step();
  const int levels = static_cast<int>(GameManager::Instance()->LevelData->Levels.size());
  // With an empty list the loop below would not run and the test would pass having checked
  // nothing.
  ASSERT_GE(levels, 3);
  for (int level = 1; level <= levels; ++level) {
    // Levels are counted from 1. The profile is set before LoadLevel, which takes no argument and
    // goes by the level stored there.
    GameManager::Instance()->PlayerProfile->ResourceProfile.Level = level;
    GameController::Instance()->LoadLevel();
    ASSERT_TRUE(GameController::Instance()->CurrentLevel) << "level " << level;
    Step(60);
  }
  for (const auto& entry : log.Entries()) {
    EXPECT_TRUE(IsClean(entry)) << entry.message;
  }
}

// Every shipped file, each template built on its own, reads without an error: a misspelt field
// would leave its default in place and the level broken
TEST_F(ShippedContentTest, EveryContentFileReadsWithoutAnError) {
  engine::LogCapture log;
  MakeWorld();
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CREW_ESCAPE_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    // The offline remote-configuration document is fetched like a service's answer, not loaded
    if (entry.path().parent_path().filename() == "remote") continue;
    ++files;
    // Assets are looked up by file name without folder or extension, so the walk needs no
    // knowledge of the folder layout.
    const std::string name = entry.path().stem().string();
    engine::Asset* asset = world_->resources().LoadAsset(name);
    ASSERT_NE(asset, nullptr) << name;
    auto* source = dynamic_cast<engine::Template*>(asset);
    // Data assets and scenes are loaded but not built. Their errors show up in the log check at
    // the end.
    if (!source || source->isScene()) continue;
    // Built asleep, so nothing of it starts playing
    nlohmann::json roots = source->roots();
    // This changes a local copy of the JSON, so the template held by the resources stays as it was
    // loaded.
    roots[0]["active"] = false;
    engine::Template asleep(source->file(), std::move(roots), false);
    asleep.SetName(name);
    engine::TemplateBuilder builder(*world_);
    // The objects are destroyed straight away, so templates do not pile up in the world and affect
    // the ones built after them.
    for (engine::GameObject* root : builder.Build(asleep, nullptr)) world_->DestroyImmediate(root);
    EXPECT_EQ(builder.errorCount(), 0) << name;
  }
  // Catches a wrong or half-empty content folder, which would otherwise pass with few files or
  // none.
  EXPECT_GE(files, 60);
  for (const auto& entry : log.Entries()) {
    // Stricter than IsClean: the ad module's warning is not excused here.
    EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
  }
}

// Gives null when the effect is of another kind, which makes the checks below return false instead
// of reading the wrong type.
template <class T>
T* As(CharacterEffectDie* effect) {
  return dynamic_cast<T*>(effect);
}

// One death-effect template per weapon kind, each of its own kind and complete, spawning and
// playing out without a warning
TEST_F(ShippedContentTest, EveryDeathEffectKindSpawnsCleanly) {
  engine::LogCapture log;
  MakeWorld();
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
  Step();
  PoolObject* pools = GameManager::Instance()->PoolObject;
  ASSERT_NE(pools, nullptr);
  ASSERT_EQ(pools->enemydieEff.size(), 6u) << "one template per weapon, None to ShotGun";

  // The position in this list is the weapon's number, cast to Weapon when the effect is spawned.
  // Entry 0 belongs to None and entry 5 to ShotGun, so a new weapon needs its entry at the
  // matching place.
  const std::vector<std::function<bool(CharacterEffectDie*)>> complete = {
      [](CharacterEffectDie* e) {
        auto* d = As<DieNormal>(e);
        return d && d->meshCap && d->meshThanDuoi && d->effVungMau;
      },
      [](CharacterEffectDie* e) {
        auto* d = As<DieHammer>(e);
        // The emptiness test must come before the first element is read. The minimum number of
        // materials makes sure that the slots of the mesh are there, not just the mesh.
        return d && d->blood && !d->SkinMeshRenderSurface.empty() &&
               d->SkinMeshRenderSurface[0]->materials.size() >= 3;
      },
      [](CharacterEffectDie* e) {
        auto* d = As<DieBazooka>(e);
        return d && d->fx_blood1 && d->GetComponent<CharactorRagdoll>();
      },
      [](CharacterEffectDie* e) {
        auto* d = As<DieKatana>(e);
        return d && d->blood && !d->body.empty() && d->body[0]->materials.size() >= 5;
      },
      [](CharacterEffectDie* e) {
        auto* d = As<DieKnife>(e);
        return d && d->fx_blood && d->fx_blood1 && d->fx_blood2;
      },
      [](CharacterEffectDie* e) {
        auto* d = As<DieShotgun>(e);
        return d && d->blood && !d->body.empty() && d->body[0]->materials.size() >= 5 &&
               d->AnimController && d->AnimController->controller &&
               d->AnimController->controller->FindState(DieShotgun::kThrownState);
      },
  };
  // A bare character is enough as the victim; what it must have is a type, since the colours are
  // chosen by it.
  auto& victim = world_->CreateGameObject("Victim").AddComponent<BaseCharacter>();
  victim.TypeCharacter = TypeCharacter::Tim;
  const MaterialInfo* colours =
      GameManager::Instance()->MaterialsConfig->GetMatInfo(victim.TypeCharacter);
  for (size_t kind = 0; kind < complete.size(); ++kind) {
    CharacterEffectDie* effect = SpawnDeathEffect(static_cast<Weapon>(kind), victim);
    ASSERT_NE(effect, nullptr) << "kind " << kind;
    EXPECT_TRUE(complete[kind](effect)) << "kind " << kind;
    // Compares pointers, so the effect must use the very colour entry of the victim's type and not
    // one that looks the same.
    EXPECT_EQ(effect->MaterialInfo, colours);
    ASSERT_TRUE(effect->meshCap) << "kind " << kind;
    EXPECT_EQ(effect->meshCap->material(), colours->Cap) << "kind " << kind;
  }
  // All six effects play out together for these steps, and the log is read afterwards, so warnings
  // from the middle of an effect are included.
  Step(120);
  for (const auto& entry : log.Entries()) {
    EXPECT_TRUE(IsClean(entry)) << entry.message;
  }
}

}  // namespace
