/*
 * Creates and keeps the player's profile, builds the level the profile points at, and writes
 * progress to preferences when the application pauses or quits. Init must run before LoadLevel,
 * which reads the level number from the profile without checking that it exists. LoadLevel returns
 * the LevelController on the new instance's root, or null when a step fails, so callers must test
 * the result. Both save hooks meet in SaveProfile, which stores, commits and then reports the
 * record.
 */
#include "game/game_manager.h"

#include "actors/level_controller.h"
#include "engine/scene/describe.h"
#include "ui/safe_area.h"
#include "ui/ui_manager.h"

void GameManager::Init() {
  PlayerProfile = std::make_unique<::PlayerProfile>(world().prefs());
  PlayerProfile->Load();
  world().DontDestroyOnLoad(gameObject());
}

LevelController* GameManager::LoadLevel() {
  if (!LevelData) {
    engine::Log::Error(engine::Describe(*this) + ": has no LevelData; no level can be loaded");
    return nullptr;
  }
  const int level = PlayerProfile->ResourceProfile.Level;
  engine::Template* source = LevelData->LoadLevel(level);
  // The panel gets the number before the template is checked, so it shows the requested level even
  // when nothing can be built for it.
  if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->DisplayLevel(level);
  if (!source) return nullptr;
  engine::GameObject* instance = world().Instantiate(*source);
  if (!instance) return nullptr;
  auto* controller = instance->GetComponent<LevelController>();
  if (!controller) {
    engine::Log::Error(engine::Describe(*instance) + ": the level template '" + source->name() +
                       "' has no LevelController on its root");
    // An instance without a controller is removed again so that a failed load leaves no stray
    // level in the world. It is described in the log first, while it still exists, and the null
    // controller is then returned.
    world().DestroyImmediate(instance);
  }
  return controller;
}

void GameManager::GetAllSafeArea() {
  safeAreas.clear();
  for (SafeArea* area : world().FindObjectsOfType<SafeArea>(true)) safeAreas.emplace_back(area);
}

void GameManager::OnApplicationPause(bool pause) {
  // Only the start of a pause saves, not the return from it. The null check covers a pause that
  // arrives before Init has made the profile.
  if (pause && PlayerProfile) SaveProfile();
}

void GameManager::OnApplicationQuit() {
  if (PlayerProfile) SaveProfile();
}

void GameManager::SaveProfile() {
  PlayerProfile->Save();
  // Committed before it is reported, so that whoever reads the report finds it in the file
  world().prefs().Save();
  world().events().Emit("record_saved",
                        {{"key", PlayerProfile::_NAME}, {"json", PlayerProfile->ToJson()}});
}
