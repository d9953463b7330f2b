// Holds the configuration assets and the player's saved progress for the whole run, and makes
// the instance of the current level's template. It sits with the actors: the characters and
// their death effects read its configuration, and the death effects' pool is one of its assets.
#pragma once

#include <memory>

#include "actors/pool_object.h"
#include "core/singleton/singleton.h"
#include "vocabulary/game_config.h"
#include "vocabulary/level_data.h"
#include "vocabulary/materials_config.h"
#include "vocabulary/player_profile.h"
#include "vocabulary/weapon_config.h"

class LevelController;

class GameManager : public Orvane::Core::Runtime::Singleton::Singleton<GameManager> {
 public:
  ::GameConfig* GameConfig = nullptr;
  std::unique_ptr<::PlayerProfile> PlayerProfile;
  // The death-effect templates
  ::PoolObject* PoolObject = nullptr;
  ::WeaponConfig* WeaponConfig = nullptr;
  ::MaterialsConfig* MaterialsConfig = nullptr;
  ::LevelData* LevelData = nullptr;

  // The instance of the current level's template, or null when it cannot be made
  LevelController* LoadLevel();

  // A save that the file refused (another program holds it locked) is tried again this often
  // during play, until it commits
  static constexpr float kSaveRetrySeconds = 1.0f;

  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("GameConfig", GameConfig);
    v("PoolObject", PoolObject);
    v("WeaponConfig", WeaponConfig);
    v("MaterialsConfig", MaterialsConfig);
    v("LevelData", LevelData);
  }

 protected:
  void Init() override;

 private:
  void SaveProfile(int busyTimeoutMs);
  // Writes what is pending to the file; record_saved reports it once it is committed
  void Commit(int busyTimeoutMs);

  // A save failed and its changes wait for a later one
  bool saveOwed_ = false;
  float sinceSaveTried_ = 0.0f;
};
