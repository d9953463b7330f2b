// Tests for the game's sound: every shipped cue is a real sound (heard, never clipped), each
// plays on its game moment and is logged, footsteps keep their pace, the player's mute and
// volume are kept, and bad sound content leaves the game silent, not broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/crowd_controller.h"
#include "engine/base/log.h"
#include "game/sound_manager.h"
#include "game_world.h"
#include "vocabulary/sound_config.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Orvane::Core::Runtime::EventManager::EventManager;

class SoundTest : public GameWorldTest {
 protected:
  // A world with the shipped sound settings, the event log's lines kept
  SoundManager& MakeManager(std::filesystem::path dataDir = {}) {
    MakeWorld(std::move(dataDir));
    world_->events().SetObserver(
        [this](const nlohmann::ordered_json& line) { lines_.push_back(line); });
    // Config can be assigned once the component exists, so the step comes after it: the manager's
    // first update already has its settings.
    auto& manager = world_->CreateGameObject("SoundManager").AddComponent<SoundManager>();
    manager.Config = world_->resources().Load<SoundConfig>("SoundConfig");
    Step();
    return manager;
  }

  // Gives the cue names in the order they were logged. Clearing lines_ starts a new count, which
  // the tests use to leave out sounds from their own preparation.
  std::vector<std::string> Cues() const {
    std::vector<std::string> cues;
    for (const auto& line : lines_) {
      if (line["event"] == "sound") cues.push_back(line["cue"]);
    }
    return cues;
  }

  // Holds every event line and not just sounds, because some tests also need the times or the mute
  // event.
  std::vector<nlohmann::ordered_json> lines_;
};

TEST_F(SoundTest, EveryShippedCueIsHeardAndNeverClipped) {
  MakeWorld();
  auto* config = world_->resources().Load<SoundConfig>("SoundConfig");
  ASSERT_NE(config, nullptr);
  // These are lookup keys and must match the settings letter for letter, Door_Opem included.
  for (const char* name : {"Door_Opem", "Foot_Step", "Win", "Lose", "Kill", "Gold_coin",
                           "SmashHammer1", "BG", "Recruit"}) {
    SCOPED_TRACE(name);
    const SoundCue* cue = config->Find(name);
    ASSERT_NE(cue, nullptr);
    ASSERT_NE(cue->clip, nullptr);
    const engine::AudioSamples& samples = cue->clip->Samples();
    ASSERT_FALSE(samples.data.empty());
    double squares = 0.0;
    int peak = 0;
    size_t atRail = 0;
    for (int16_t sample : samples.data) {
      // Widened to int first, because the lowest 16-bit sample, -32768, has no positive
      // counterpart in 16 bits.
      const int level = std::abs(static_cast<int>(sample));
      // Summed as a double: two samples of 32768 already give 2147483648 when squared and added,
      // one more than an int can hold.
      squares += static_cast<double>(level) * level;
      peak = std::max(peak, level);
      if (level >= 32700) ++atRail;
    }
    // Dividing by 32767 puts full scale at 1, where 0.05 is about -26 dB. The check for empty data
    // above keeps this from dividing by zero.
    const double rms = std::sqrt(squares / static_cast<double>(samples.data.size())) / 32767.0;
    EXPECT_GT(rms, 0.05) << "quieter than -26 dBFS on average";
    EXPECT_LT(peak, 32440) << "louder than -0.1 dBFS";
    // The division is in whole numbers, so a sound of fewer than 10000 samples may have none at
    // full scale.
    EXPECT_LE(atRail, samples.data.size() / 10000) << "samples at full scale";
    // The music may last up to 30 seconds, the effects up to 3.
    EXPECT_LT(samples.Seconds(), std::string(name) == "BG" ? 30.0 : 3.0);
  }
  // The music loops seamlessly: its tails wrap round and it has no fade at its end
  EXPECT_TRUE(config->Find("BG")->clip->synth.wrap);
}

TEST_F(SoundTest, EachCuePlaysOnItsGameMomentAndIsLogged) {
  struct Case {
    const char* event;
    nlohmann::ordered_json fields;
    const char* cue;
    const char* clip;
  };
  // The event's fields take part in the choice and not just its name: imposter_died with kind 1
  // plays the hammer sound, with kind 3 the common kill sound. Cue and clip are listed apart
  // because their names differ.
  const Case cases[] = {
      {"crewmate_joined", {{"name", "Crewmate1"}, {"count", 1}}, "Recruit", "SfxRecruit"},
      {"crewmate_died", {{"name", "Crewmate1"}, {"count", 0}}, "Kill", "SfxKill"},
      {"imposter_died", {{"name", "Imposter1"}, {"kind", 3}}, "Kill", "SfxKill"},
      {"imposter_died", {{"name", "Imposter1"}, {"kind", 1}}, "SmashHammer1", "SfxSmashHammer"},
      {"door_opened", {{"name", "Door"}}, "Door_Opem", "SfxDoorOpen"},
      {"spaceship_takeoff", nlohmann::ordered_json::object(), "Win", "SfxWin"},
      {"panel_shown", {{"panel", "Lose"}}, "Lose", "SfxLose"},
  };
  MakeManager();
  engine::AudioSystem& audio = world_->audio();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    lines_.clear();
    // The list of played sounds keeps growing over the cases, so each one is measured against its
    // length just before the event.
    const size_t played = audio.Played().size();
    world_->events().Emit(c.event, c.fields);
    ASSERT_EQ(audio.Played().size(), played + 1);
    EXPECT_EQ(audio.Played().back().clip, c.clip);
    EXPECT_EQ(audio.Played().back().source, "SoundManager");
    EXPECT_EQ(Cues(), std::vector<std::string>{c.cue});
  }
  // Moments without a sound of their own play nothing
  const size_t played = audio.Played().size();
  // The same event with "Lose" plays a sound, so this shows that the panel's name is checked as
  // well.
  world_->events().Emit("panel_shown", {{"panel", "Main"}});
  world_->events().Emit("crewmate_left", {{"name", "Crewmate1"}});
  EXPECT_EQ(audio.Played().size(), played);
}

TEST_F(SoundTest, MusicPlaysFromTheTapOnPlayUntilTheLevelEndsAndTheGoldCounterDings) {
  MakeManager();
  engine::AudioSystem& audio = world_->audio();
  // The playing music is compared with this by pointer, so the test relies on a second load of the
  // same name giving the same clip.
  auto* music = world_->resources().Load<engine::AudioClip>("MusicBG");
  world_->messages().Publish(StateScene::Main);
  EXPECT_EQ(audio.Music(), nullptr);
  world_->messages().Publish(StateScene::GamePlay);
  EXPECT_EQ(audio.Music(), music);
  // A second start (after a mini-game) does not restart the tune
  world_->messages().Publish(StateScene::GamePlay);
  world_->events().Emit("spaceship_takeoff");
  EXPECT_EQ(audio.Music(), nullptr) << "the win sting plays alone";
  // Music that was stopped by the win starts again here, which accounts for the second BG in the
  // list at the end.
  world_->messages().Publish(StateScene::GamePlay);
  world_->events().Emit("panel_shown", {{"panel", "Lose"}});
  EXPECT_EQ(audio.Music(), nullptr) << "so does the lose sting";

  ChangeGold gold;
  gold.Gold = 900;
  // The gold change travels through the process-wide event manager, not through the world's
  // messages or events as the other triggers do.
  EventManager::Instance().Raise(gold);
  // Three starts gave two BG entries, because the one made while the music was already playing
  // logged nothing.
  EXPECT_EQ(Cues(), (std::vector<std::string>{"BG", "Win", "BG", "Lose", "Gold_coin"}));
}

TEST_F(SoundTest, FootstepsKeepTheirPaceWhileTheCrowdRunsAndStopWithIt) {
  // The game scene brings its own sound manager
  PlayTestLevel("TestLevel");
  world_->events().SetObserver(
      [this](const nlohmann::ordered_json& line) { lines_.push_back(line); });
  world_->messages().Publish(StateScene::GamePlay);
  // Drops the music cue that entering play has just logged, so that the list starts empty for the
  // footsteps.
  lines_.clear();
  GameController& controller = *GameController::Instance();
  Level().CrowdController->IsCanMove = true;
  controller.IsJoystickMove = true;
  // Both movement conditions are met and the crew alone is missing, so the silence below can be
  // put down to the count.
  Level().TotalCrewmateSelect = 0;
  Step(60);
  EXPECT_TRUE(Cues().empty()) << "the marker alone makes no sound";

  Level().TotalCrewmateSelect = 2;
  Step(60);
  std::vector<double> times;
  for (const auto& line : lines_) {
    if (line["event"] == "sound" && line["cue"] == "Foot_Step") times.push_back(line["t"]);
  }
  // The first step sounds at once and the others follow at 0.3, 0.6 and 0.9 s; the fifth would
  // come at 1.2 s, after the 60 steps are over.
  ASSERT_EQ(times.size(), 4u) << "one step every 0.3 s of a second's run";
  // The tolerance is a little more than one step of about 0.017 s, since a sound can start no
  // finer than on a step.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.3, 0.02);

  lines_.clear();
  // The two conditions are taken away one at a time, with a second of play for each, so either one
  // alone has to be enough to stop the steps.
  controller.IsJoystickMove = false;
  Step(60);
  controller.IsJoystickMove = true;
  Level().CrowdController->IsCanMove = false;
  Step(60);
  EXPECT_TRUE(Cues().empty()) << "no steps once released, nor while a mini-game is open";

  Level().CrowdController->IsCanMove = true;
  world_->events().Emit("spaceship_takeoff");
  // Cleared after the take-off event, whose win sound would otherwise be counted below.
  lines_.clear();
  Step(60);
  EXPECT_TRUE(Cues().empty()) << "no steps after the win, though the player still steers";
  world_->messages().Publish(StateScene::GamePlay);
  Step(60);
  EXPECT_FALSE(Cues().empty()) << "the next level's run is heard again";
}

TEST_F(SoundTest, MuteAndVolumeArePlayerPreferencesAndMToggles) {
  // The process id in the folder name keeps test runs at the same time from sharing one
  // preferences file.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("crew-escape-sound-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    // The inner scope closes this store before the world opens the same file. The values are there
    // first because the manager is expected to start with them.
    engine::Preferences prefs(data / "prefs.db");
    prefs.SetInt(SoundManager::kMutedKey, 1);
    prefs.SetInt(SoundManager::kVolumeKey, 40);
    ASSERT_TRUE(prefs.Save());
  }
  MakeManager(data);
  engine::AudioSystem& audio = world_->audio();
  EXPECT_TRUE(audio.Muted());
  EXPECT_FLOAT_EQ(audio.Volume(), 0.4f);
  world_->events().Emit("door_opened", {{"name", "Door"}});
  // A muted sound is still recorded as played, with a heard volume of zero, so tests can tell
  // muted from not triggered.
  EXPECT_FLOAT_EQ(audio.Played().back().heard, 0.0f);

  // The key is down for one step and then released, which counts as a single press and toggles
  // once.
  world_->keyboard().SetKey(engine::Key::M, true);
  Step();
  world_->keyboard().SetKey(engine::Key::M, false);
  EXPECT_FALSE(audio.Muted());
  world_->events().Emit("door_opened", {{"name", "Door"}});
  // The door cue has a volume of 0.7 of its own, multiplied by the player's 0.4 to give 0.28.
  EXPECT_FLOAT_EQ(audio.Played().back().heard, 0.4f * 0.7f) << "the cue's volume at 40 %";
  const auto toggled = std::find_if(lines_.begin(), lines_.end(), [](const auto& line) {
    return line["event"] == "sound_muted";
  });
  ASSERT_NE(toggled, lines_.end());
  EXPECT_EQ((*toggled)["muted"], false);
  world_->SendApplicationQuit();
  // Read back from the file through a second store after the quit. The fallback of -1 tells a key
  // that was never written from a saved 0, which means not muted.
  EXPECT_EQ(engine::Preferences(data / "prefs.db").GetInt(SoundManager::kMutedKey, -1), 0);

  // The world goes first, so that its preferences file is no longer in use when the folder is
  // deleted.
  world_.reset();
  std::filesystem::remove_all(data);

  // A volume out of range is held to it
  for (auto [stored, volume] : {std::pair{250, 1.0f}, std::pair{-5, 0.0f}}) {
    MakeWorld();
    // Stored before the manager is added, because the volume is checked straight after that with
    // no step in between. 250 is held to 1.0 and -5 to 0.0.
    world_->prefs().SetInt(SoundManager::kVolumeKey, stored);
    world_->CreateGameObject("SoundManager").AddComponent<SoundManager>();
    EXPECT_FLOAT_EQ(world_->audio().Volume(), volume) << stored;
  }
}

TEST_F(SoundTest, AMissingOrBadSoundLogsOnceAndTheGameGoesOnSilent) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("crew-escape-sounds-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The settings hold two of the three faults: the first cue names a clip that does not exist, and
  // the third trigger names a cue that is not in the list. Kill is formally right but points to
  // the recipe below, which brings the third. BG is intact, to show that one bad entry does not
  // take the others with it.
  std::ofstream(folder / "BrokenSounds.json") << R"({"asset": "SoundConfig", "fields": {
      "cues": [
        {"name": "Recruit", "clip": "NoSuchClip"},
        {"name": "Kill", "clip": "Whisper"},
        {"name": "BG", "clip": "MusicBG"}
      ],
      "triggers": [
        {"event": "crewmate_joined", "cue": "Recruit"},
        {"event": "crewmate_died", "cue": "Kill"},
        {"event": "door_opened", "cue": "Door_Opem"}
      ],
      "GoldCue": "", "FootstepCue": ""}})";
  // A recipe whose only track plays an unknown wave: it loads, and makes no sound
  std::ofstream(folder / "Whisper.json")
      << R"({"asset": "AudioClip", "fields": {"synth": {"tracks": [{"wave": "kazoo"}]}}})";
  MakeWorld();
  world_->resources().AddContentDir(folder);
  world_->events().SetObserver(
      [this](const nlohmann::ordered_json& line) { lines_.push_back(line); });
  // Started after the world is made, so the exact counts at the end cover the broken content and
  // its use, not the start-up.
  LogCapture log;
  auto* config = world_->resources().Load<SoundConfig>("BrokenSounds");
  ASSERT_NE(config, nullptr);
  auto& manager = world_->CreateGameObject("SoundManager").AddComponent<SoundManager>();
  manager.Config = config;
  Step();
  // Three rounds of the same events, nine in all, so a fault logged on each use would give more
  // than the expected counts.
  for (int i = 0; i < 3; ++i) {
    world_->events().Emit("crewmate_joined", {{"name", "Crewmate1"}});
    world_->events().Emit("crewmate_died", {{"name", "Crewmate1"}});
    world_->events().Emit("door_opened", {{"name", "Door"}});
    Step();
  }
  // The content has been loaded and used by now. The variable still holds the path as text, which
  // the expected messages need.
  std::filesystem::remove_all(folder);
  const std::string file = (folder / "BrokenSounds.json").string();
  EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": BrokenSounds: SoundConfig.cues[0].clip"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": BrokenSounds: SoundConfig.triggers[2].cue: "
                                                   "no cue is named 'Door_Opem'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Whisper: AudioClip.synth.tracks[0].wave"));
  // An unknown wave is an error when the recipe is read. That the clip is silent as a result is a
  // separate warning.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClip 'Whisper' makes no sound"));
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "each fault once, however often it is played";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // Unlike a muted sound, a missing or silent clip leaves no trace at all, neither among the
  // played sounds nor in the event log.
  EXPECT_TRUE(world_->audio().Played().empty());
  EXPECT_TRUE(Cues().empty());
  // The cue that is fine still plays
  world_->messages().Publish(StateScene::GamePlay);
  EXPECT_EQ(Cues(), std::vector<std::string>{"BG"});
}

}  // namespace
