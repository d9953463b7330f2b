// Plays the game's sounds: each cue when the game logs the moment it belongs to (a recruit, a
// kill, a door, a win or loss), the coin when the gold changes, the music while a level is
// played and footsteps while the crowd runs. The player's mute (key M) and volume are
// preferences. Every cue played is logged as a `sound` event.
#pragma once

#include <string_view>

#include "engine/base/event_log.h"
#include "engine/base/message_broker.h"
#include "engine/scene/component.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/game_events.h"
#include "vocabulary/sound_config.h"

class SoundManager : public engine::Component {
 public:
  static constexpr std::string_view kMutedKey = "sound_muted";
  // A whole percent, 0 to 100
  static constexpr std::string_view kVolumeKey = "sound_volume";

  SoundConfig* Config = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Plays the cue of that name once; a cue without a clip stays silent
  void PlayCue(std::string_view name);
  void ToggleMute();

  template <class V>
  void Reflect(V& v) {
    v("Config", Config);
  }

 private:
  void OnLogged(const engine::LoggedEvent& event);
  void OnStateScene(StateScene state);
  void OnChangeGold(ChangeGold& event);
  void PlayMusic();
  // The crowd moves with at least one follower, steered by the player
  bool CrowdRuns() const;

  engine::Subscription stateScene_;
  bool playing_ = false;
  double nextFootstep_ = 0.0;
};
