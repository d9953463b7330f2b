/*
 * Decides when sounds play, from four inputs: logged game events matched against the configured
 * triggers, scene state messages, gold changes and a per-frame check for footsteps. OnEnable
 * connects the first three and OnDisable must undo each of them. One-shot sounds go through
 * PlayCue, while music has its own path that avoids restarting a running track. The playing_ flag
 * links the inputs: entering play sets it, leaving play or a music-stopping trigger clears it, and
 * footsteps need it.
 */
#include "game/sound_manager.h"

#include <algorithm>

#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "core/events/event_manager.h"
#include "engine/world.h"
#include "game/game_controller.h"

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

namespace {

constexpr const char* kSource = "SoundManager";

// An empty trigger field matches on the event name alone. Otherwise the event must carry that
// field and its value must read as the trigger's text, so an event lacking the field does not
// match.
bool Matches(const SoundTrigger& trigger, const engine::LoggedEvent& event) {
  if (event.name() != trigger.event) return false;
  if (trigger.field.empty()) return true;
  const engine::EventValue* value = event.Find(trigger.field);
  return value && value->Reads(trigger.equals);
}

}  // namespace

void SoundManager::Awake() {
  engine::AudioSystem& audio = world().audio();
  // Without stored preferences the game starts unmuted at full volume. The percentage is clamped
  // before scaling, so 35 gives 0.35 and a stored 250 gives 1.0.
  audio.SetMuted(world().prefs().GetInt(kMutedKey, 0) != 0);
  audio.SetVolume(static_cast<float>(std::clamp(world().prefs().GetInt(kVolumeKey, 100), 0, 100)) /
                  100.0f);
  // Rendered from now on beside the game rather than in this load, which they would hold up by
  // tens of milliseconds, or at their first play, which would stall that frame
  if (Config) {
    for (const SoundCue& cue : Config->cues) {
      if (cue.clip) audio.Prepare(*cue.clip);
    }
  }
}

void SoundManager::OnEnable() {
  // A world torn down calls no OnDisable: the handle keeps a dead manager from being reached
  engine::Ref<SoundManager> self(this);
  world().events().AddListener(this, [self](const engine::LoggedEvent& event) {
    if (self) self->OnLogged(event);
  });
  stateScene_ = world().messages().Subscribe<StateScene>([self](const StateScene& state) {
    if (self) self->OnStateScene(state);
  });
  EventManager::Instance().AddListener(
      EventDelegate<ChangeGold>(this, &SoundManager::OnChangeGold));
}

void SoundManager::OnDisable() {
  world().events().RemoveListener(this);
  stateScene_.Dispose();
  // Built from the same instance and method as in OnEnable, since that pair identifies the
  // listener to remove.
  EventManager::Instance().RemoveListener(
      EventDelegate<ChangeGold>(this, &SoundManager::OnChangeGold));
  world().audio().StopMusic();
}

void SoundManager::Update() {
  // Checked before the early returns so that mute also works without a Config and while the crowd
  // stands still.
  if (world().keyboard().GetKeyDown(engine::Key::M)) ToggleMute();
  if (!Config || !CrowdRuns()) return;
  if (time().time < nextFootstep_) return;
  // Counted from the current time, not from the missed deadline, so a slow frame causes no burst
  // of catch-up steps. With an interval of 0.3 s, a step at 10.05 s allows the next from 10.35 s.
  nextFootstep_ = time().time + Config->FootstepInterval;
  PlayCue(Config->FootstepCue);
}

void SoundManager::PlayCue(std::string_view name) {
  const SoundCue* cue = Config ? Config->Find(name) : nullptr;
  if (!cue || !cue->clip) return;
  // A result of 0 means nothing was started, so no `sound` event is logged for it.
  if (world().audio().Play(*cue->clip, cue->volume, false, kSource) == 0) return;
  world().events().Emit("sound", {{"cue", cue->name}});
}

void SoundManager::ToggleMute() {
  engine::AudioSystem& audio = world().audio();
  audio.SetMuted(!audio.Muted());
  world().prefs().SetInt(kMutedKey, audio.Muted() ? 1 : 0);
  world().events().Emit("sound_muted", {{"muted", audio.Muted()}});
}

void SoundManager::OnLogged(const engine::LoggedEvent& event) {
  // PlayCue logs `sound` itself, so answering that event could let a cue set off further cues
  // without end.
  if (!Config || event.name() == "sound") return;
  for (const SoundTrigger& trigger : Config->triggers) {
    if (!Matches(trigger, event)) continue;
    if (trigger.stopMusic) {
      // The stings that end the music end the level: a crowd still steered after a win is
      // silent until the next level starts
      world().audio().StopMusic();
      playing_ = false;
    }
    PlayCue(trigger.cue);
    // The first matching trigger wins, so in the Config a trigger with a field condition must
    // stand before a general one for the same event.
    return;
  }
}

void SoundManager::OnStateScene(StateScene state) {
  // Any other state silences the footsteps but leaves the music running. Only a stopMusic trigger
  // or OnDisable stops it.
  playing_ = state == StateScene::GamePlay;
  if (playing_) PlayMusic();
}

void SoundManager::OnChangeGold(ChangeGold&) {
  if (Config) PlayCue(Config->GoldCue);
}

void SoundManager::PlayMusic() {
  const SoundCue* cue = Config ? Config->Find(Config->MusicCue) : nullptr;
  if (!cue || !cue->clip) return;
  engine::AudioSystem& audio = world().audio();
  // Entering play again with the same track, as on a retry, lets it run on instead of starting
  // over.
  if (audio.Music() == cue->clip) return;
  audio.PlayMusic(*cue->clip, cue->volume, kSource);
  // Logged only if the audio system really took the clip.
  if (audio.Music() == cue->clip) world().events().Emit("sound", {{"cue", cue->name}});
}

// Each link is checked because there may be no controller, level or crowd between loads. A held
// joystick alone is not enough: the crowd must be allowed to move and count at least one selected
// crewmate.
bool SoundManager::CrowdRuns() const {
  auto controller = GameController::Instance();
  if (!playing_ || !controller || !controller->IsJoystickMove) return false;
  const LevelController* level = controller->CurrentLevel.get();
  return level && level->CrowdController && level->CrowdController->IsCanMove &&
         level->TotalCrewmateSelect > 0;
}
