#include "actors/game_manager.h"

#include "actors/level_controller.h"
#include "engine/scene/describe.h"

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
  if (!source) return nullptr;
  engine::GameObject* instance = world().Instantiate(*source);
  if (!instance) return nullptr;
  auto* controller = instance->GetComponent<LevelController>();
  if (!controller) {
    engine::Log::Error(engine::Describe(*instance) + ": the level template '" + source->name() +
                       "' has no LevelController on its root");
    world().DestroyImmediate(instance);
  }
  return controller;
}

void GameManager::OnApplicationPause(bool pause) {
  if (pause && PlayerProfile) SaveProfile(engine::Preferences::kSaveBusyTimeoutMs);
}

void GameManager::OnApplicationQuit() {
  // The last save of the run has no later one to leave its changes to: it waits for a busy file
  // as long as the opening did
  if (PlayerProfile) SaveProfile(engine::Preferences::kOpenBusyTimeoutMs);
}

void GameManager::Update() {
  if (!saveOwed_) return;
  sinceSaveTried_ += time().unscaledDeltaTime;
  if (sinceSaveTried_ >= kSaveRetrySeconds) Commit(engine::Preferences::kSaveBusyTimeoutMs);
}

void GameManager::SaveProfile(int busyTimeoutMs) {
  PlayerProfile->Save();
  Commit(busyTimeoutMs);
}

void GameManager::Commit(int busyTimeoutMs) {
  engine::Preferences& prefs = world().prefs();
  sinceSaveTried_ = 0.0f;
  if (!prefs.Save(busyTimeoutMs)) {
    // A store without a usable file has nothing a later save could write
    saveOwed_ = prefs.HasPendingChanges();
    return;
  }
  saveOwed_ = false;
  // Reported only once committed, and as stored, so that whoever reads the report finds it in
  // the file even if the game is killed right after
  world().events().Emit("record_saved", {{"key", PlayerProfile::_NAME},
                                         {"json", prefs.GetString(PlayerProfile::_NAME)}});
}
