// The lose cut-scene (voting, ejecting, the stage roots), the level effects and the emoji,
// built in small scenes of their own.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object_path.h"
#include "engine/ui/event_system.h"
#include "game_world.h"
#include "ui/effects/effect_manager.h"
#include "ui/effects/emoji.h"
#include "ui/effects/lose_game_scene.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kTolerance = 1e-4f;

// Builds a controller whose first state is the default, so `states` must not be empty. The static
// list holds pointers: when it grows, the pointers move and the controllers do not, so references
// returned earlier stay valid.
engine::AnimatorController& Controller(std::vector<std::string> states,
                                       std::vector<engine::AnimatorParameter> parameters = {}) {
  // Kept for the life of the test program: the animators point at them
  static std::vector<std::unique_ptr<engine::AnimatorController>> controllers;
  auto& controller = *controllers.emplace_back(std::make_unique<engine::AnimatorController>());
  for (auto& name : states) controller.states.push_back({name, 1.0f, {}, "", 10.0f});
  controller.defaultState = controller.states.front().name;
  controller.parameters = std::move(parameters);
  return controller;
}

class StagedSceneTest : public GameWorldTest {
 protected:
  StagedSceneTest() {
    // Registered in the base constructor, so it is in place before a derived fixture builds its
    // scene; that is how the "lose:voting" raised during construction gets recorded. Other events
    // are dropped, and a cut-scene line becomes a string such as "lose:done".
    MakeWorld().events().SetObserver([this](const nlohmann::ordered_json& line) {
      if (line["event"] == "cutscene")
        cutscenes.push_back(line["name"].get<std::string>() + ":" +
                            line["state"].get<std::string>());
    });
  }

  engine::Animator& AnimatedObject(const std::string& name, engine::AnimatorController& controller,
                                   engine::Transform* parent = nullptr) {
    auto& animator = world_->CreateGameObject(name, parent).AddComponent<engine::Animator>();
    animator.controller = &controller;
    return animator;
  }
  // Rounds to the nearest whole step. A bare cast cuts off the fraction, so a quotient of 59.99
  // would lose a step.
  void Wait(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  std::vector<std::string> cutscenes;
};

class LoseGameSceneTest : public StagedSceneTest {
 protected:
  // Five crewmates voting, an imposter ejected from (10, 1, 0) under a moved parent
  LoseGameSceneTest() {
    // The scope spans all the wiring because AddComponent runs before the component's fields are
    // filled. The first test expects the vote to be running with no step taken, so the scene has
    // to start with its crew and imposter already assigned.
    engine::World::BuildScope scope(*world_);
    auto& emotes = Controller({"Idle", "Emo_Hoang_loan", "Emo_Tuc_Gian", "Emo_So_Hai", "Ejected"});
    auto& root = world_->CreateGameObject("LoseGameScene");
    voting = &world_->CreateGameObject("Voting", &root.transform());
    eject = &world_->CreateGameObject("Eject", &root.transform());
    eject->transform().SetPosition({10, 0, 0});
    scene = &root.AddComponent<LoseGameScene>();
    scene->votingGo = voting;
    scene->ejectGo = eject;
    for (int i = 0; i < 5; ++i) {
      scene->votingCrewAnims.emplace_back(
          &AnimatedObject("Crew" + std::to_string(i + 1), emotes, &voting->transform()));
    }
    scene->imposterAnim = &AnimatedObject("Imposter", emotes, &voting->transform());
    ejected = &AnimatedObject("Ejected", emotes, &eject->transform());
    // Under the parent at (10, 0, 0) this puts the imposter at (10, 1, 0) in the world. The
    // waypoints are local as well, so the last one, (3, 2, 10), lies at (13, 2, 10) in the world;
    // mixing up the two spaces would show as an error of 10 units.
    ejected->transform().SetLocalPosition({0, 1, 0});
    // The clips move the model inside, the path the imposter
    ejected->model = &world_->CreateGameObject("Model", &ejected->transform()).transform();
    scene->ejectImposterAnim = ejected;
    scene->paths = {{0, 2, 4}, {3, 2, 10}};
    scene->ejectDuration = 2.0f;
  }

  glm::vec3 ImposterAt() const { return ejected->transform().position(); }

  LoseGameScene* scene = nullptr;
  engine::GameObject* voting = nullptr;
  engine::GameObject* eject = nullptr;
  engine::Animator* ejected = nullptr;
};

TEST_F(LoseGameSceneTest, CreatedItVotesWithFiveCrewmatesReactingByTheirIndex) {
  EXPECT_TRUE(voting->activeSelf());
  EXPECT_FALSE(eject->activeSelf());
  std::vector<std::string> states;
  for (const auto& crewmate : scene->votingCrewAnims)
    states.push_back(crewmate->CurrentStateName());
  // Even indexes take one reaction and odd indexes the other. No step has run yet, so the states
  // must be set as the scene starts.
  EXPECT_EQ(states, (std::vector<std::string>{"Emo_Hoang_loan", "Emo_Tuc_Gian", "Emo_Hoang_loan",
                                              "Emo_Tuc_Gian", "Emo_Hoang_loan"}));
  EXPECT_EQ(scene->imposterAnim->CurrentStateName(), "Emo_So_Hai");
  EXPECT_EQ(cutscenes, std::vector<std::string>{"lose:voting"});
}

TEST_F(LoseGameSceneTest, EjectingThrowsTheImposterAlongThePathAndAgainFromTheSameStart) {
  const glm::vec3 start = ImposterAt();
  EXPECT_NEAR(glm::distance(start, glm::vec3(10, 1, 0)), 0.0f, kTolerance);
  scene->PlayEjecting();
  EXPECT_FALSE(voting->activeSelf());
  EXPECT_TRUE(eject->activeSelf());
  EXPECT_EQ(ejected->CurrentStateName(), "Ejected");
  // Half of the 2 s duration, so the second PlayEjecting interrupts a flight that is still under
  // way.
  Wait(1.0f);
  EXPECT_GT(glm::distance(ImposterAt(), start), 1.0f) << "on its way";

  scene->PlayEjecting();
  // Read before any step: the call itself must put the imposter back, and to its first start, not
  // to where the interrupted flight left it.
  EXPECT_NEAR(glm::distance(ImposterAt(), start), 0.0f, kTolerance) << "back at the start at once";
  bool passedFirstWaypoint = false;
  // 130 steps at 60 a second are about 2.17 s, just past the 2 s ejection.
  for (int i = 0; i < 130; ++i) {
    Step();
    // The position is sampled once a step, so the waypoint is met only approximately. The straight
    // path is about 10.8 units long, on average 0.09 a step, which leaves room within 0.2.
    if (glm::distance(ejected->transform().localPosition(), glm::vec3(0, 2, 4)) < 0.2f)
      passedFirstWaypoint = true;
  }
  EXPECT_TRUE(passedFirstWaypoint);
  EXPECT_NEAR(glm::distance(ejected->transform().localPosition(), glm::vec3(3, 2, 10)), 0.0f,
              kTolerance)
      << "the waypoints are in the parent's space";
  // The first ejection was cut short: only the second one ends
  EXPECT_EQ(cutscenes, (std::vector<std::string>{"lose:voting", "lose:ejecting", "lose:ejecting",
                                                 "lose:done"}));
}

TEST_F(LoseGameSceneTest, TheBossSceneAndHomeCloseBothRootsAndHomePutsTheImposterBack) {
  const glm::vec3 start = ImposterAt();
  scene->PlayEjecting();
  // Moves the imposter off its start, so that finding it there at the end means something.
  Wait(0.5f);
  scene->PlayBossScene();
  EXPECT_FALSE(voting->activeSelf());
  EXPECT_FALSE(eject->activeSelf());
  // PlayBossScene has closed both roots; voting opens one again to give ResetHome something to
  // close.
  scene->PlayVoting();
  scene->ResetHome();
  EXPECT_FALSE(voting->activeSelf());
  EXPECT_FALSE(eject->activeSelf());
  EXPECT_NEAR(glm::distance(ImposterAt(), start), 0.0f, kTolerance);
}

class EffectManagerTest : public StagedSceneTest {
 protected:
  EffectManagerTest() {
    // The lists are filled after AddComponent, and the lamp test reads its values without a step,
    // so start-up has to come after the wiring.
    engine::World::BuildScope scope(*world_);
    auto& camera = world_->CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition(cameraStart);
    auto& root = world_->CreateGameObject("Effects");
    effects = &root.AddComponent<EffectManager>();
    auto system = [&](const std::string& name) {
      auto& particles =
          world_->CreateGameObject(name, &root.transform()).AddComponent<engine::ParticleSystem>();
      // With automatic play on, a system could be running before a test calls an effect method,
      // and the Playing checks would prove nothing.
      particles.playOnAwake = false;
      particles.rate = 5;
      return &particles;
    };
    effects->effLevel = {system("Level1"), system("Level2")};
    effects->effStep = {system("Step")};
    effects->effWin = system("Win");
    hands = &AnimatedObject("Hands", Controller({"Hidden", "Appear", "Close"}), &root.transform());
    effects->tay_co_vu = hands;
    // Value begins at -1, outside the expected 0, 0.1 and 0.2, so a lamp that start-up passes over
    // would add -10 to the set of tenths and fail the test.
    auto& lamps = Controller({"Flicker"}, {{"Value", engine::AnimatorParameterType::Float, -1}});
    // Enough lamps to make a random draw testable: if the three values are equally likely, the
    // chance that a given one is absent is (2/3)^30, about 5 in a million.
    for (int i = 0; i < 30; ++i)
      effects->lights.emplace_back(&AnimatedObject("Lamp", lamps, &root.transform()));
    beam = &world_->CreateGameObject("Beam", &root.transform());
    beam->SetActive(false);
    effects->anim = {beam};
  }

  bool Playing(const engine::Ref<engine::ParticleSystem>& system) const {
    return system->isPlaying();
  }
  glm::vec3 CameraAt() const { return engine::Camera::Main(*world_)->transform().position(); }

  const glm::vec3 cameraStart{0, 16, -24};
  EffectManager* effects = nullptr;
  engine::Animator* hands = nullptr;
  engine::GameObject* beam = nullptr;
};

TEST_F(EffectManagerTest, LightsStartAtZeroPointOneOrPointTwoOutOfStep) {
  std::set<int> tenths;
  for (const auto& light : effects->lights) {
    const float value = light->GetFloat("Value");
    // Finds the nearest tenth, then checks that the value really lies on it: 0.2 gives 2 and
    // passes, while 0.17 also gives 2 but is 0.03 off and fails.
    const int tenth = static_cast<int>(std::lround(value * 10));
    EXPECT_NEAR(value, tenth * 0.1f, kTolerance);
    tenths.insert(tenth);
  }
  EXPECT_EQ(tenths, (std::set<int>{0, 1, 2})) << "thirty lamps draw all three";
}

TEST_F(EffectManagerTest, TheLevelEffectRaisesTheHandsAndBurstsItsEffects) {
  effects->PlayEffLevel();
  EXPECT_EQ(hands->CurrentStateName(), "Appear");
  for (const auto& effect : effects->effLevel) EXPECT_TRUE(Playing(effect));
  // The step effect's parts must stay untouched, which keeps the two effects apart although both
  // raise the hands.
  EXPECT_FALSE(Playing(effects->effStep.front()));
  EXPECT_FALSE(beam->activeSelf());
}

TEST_F(EffectManagerTest, TheWinEffectLogsAndPlaysAndStopEffLeavesItPlaying) {
  engine::LogCapture log;
  effects->PlayEffWin();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Play eff win"));
  // All three effects run before StopEff, so one call shows both what it ends and what it leaves
  // alone.
  effects->PlayEffLevel();
  effects->PlayEffStep();
  effects->StopEff();
  EXPECT_TRUE(Playing(effects->effWin));
  for (const auto& effect : effects->effLevel) EXPECT_FALSE(Playing(effect));
  EXPECT_FALSE(Playing(effects->effStep.front()));
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(hands->CurrentStateName(), "Close");
}

TEST_F(EffectManagerTest, TheStepEffectShakesTheMainCameraForFiveSecondsWithinHalfAUnit) {
  effects->PlayEffStep();
  EXPECT_TRUE(beam->activeSelf());
  EXPECT_EQ(hands->CurrentStateName(), "Appear");
  EXPECT_TRUE(Playing(effects->effStep.front()));
  // Two peaks are kept, one for the whole run and one for the steps after the fourth second. A
  // shake of constant strength would tend to bring them level; a fading one leaves the late peak
  // lower.
  float farthest = 0.0f;
  float farthestAfterFour = 0.0f;
  // A little past five seconds: the shake has ended by then
  for (int frame = 1; frame <= 5 * 60 + 3; ++frame) {
    Step();
    const float off = glm::distance(CameraAt(), cameraStart);
    farthest = std::max(farthest, off);
    if (frame > 4 * 60) farthestAfterFour = std::max(farthestAfterFour, off);
  }
  EXPECT_LE(farthest, EffectManager::kShakeStrength + kTolerance);
  // A lower bound is needed too, since a camera that stood still would satisfy the upper limit and
  // the return to the start.
  EXPECT_GT(farthest, 0.2f) << "it shook";
  EXPECT_LT(farthestAfterFour, farthest) << "fading out";
  EXPECT_NEAR(glm::distance(CameraAt(), cameraStart), 0.0f, kTolerance) << "and came back";
}

TEST_F(StagedSceneTest, AnEmojiShowsWithItsBurstAndHidesStoppingIt) {
  auto& object = world_->CreateGameObject("Emoji");
  auto& emoji = object.AddComponent<Emoji>();
  auto& burst =
      world_->CreateGameObject("Pop", &object.transform()).AddComponent<engine::ParticleSystem>();
  burst.playOnAwake = false;
  emoji.eff = &burst;
  // Hidden first, so that Show(true) has to activate the object as well as start its burst.
  object.SetActive(false);
  emoji.Show(true);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(burst.isPlaying());
  emoji.Show(false);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FALSE(burst.isPlaying());
}

// The shipped game scene: a loss plays the staged cut-scene behind the lose panel
class LoseCutSceneTest : public StagedSceneTest {
 protected:
  // The loading is done here and not in a constructor because a failing ASSERT returns from the
  // function, which a constructor does not allow. The world already exists, made by the base
  // constructor.
  void SetUp() override {
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    Step();
    // As if the last follower of the crowd had just died
    Level().TotalCrewmateSelect = 1;
    Level().UpdateCrewmate();
    Step();
  }
  // Looks the scene up on each call instead of keeping a pointer, because closing the panel
  // removes it; null then means that it is gone.
  LoseGameScene* CutScene() {
    auto scenes = world_->FindObjectsOfType<LoseGameScene>();
    return scenes.empty() ? nullptr : scenes.front();
  }
  // Passing true includes inactive objects, which matters because the emojis start hidden.
  // CutScene() must not be null here, so the test asserts that first.
  std::vector<Emoji*> Emojis() {
    return CutScene()->gameObject().GetComponentsInChildren<Emoji>(true);
  }
};

TEST_F(LoseCutSceneTest, TheCrewVotesWithEmojisThenEjectsWhileRetryAndSkipStayOnHand) {
  ASSERT_NE(CutScene(), nullptr);
  EXPECT_EQ(cutscenes, std::vector<std::string>{"lose:voting"});
  ASSERT_EQ(Emojis().size(), 6u) << "five crewmates and the accused";
  EXPECT_FALSE(Emojis().front()->gameObject().activeSelf()) << "they pop up a moment later";
  Wait(0.5f);
  for (Emoji* emoji : Emojis()) {
    EXPECT_TRUE(emoji->gameObject().activeSelf());
    EXPECT_TRUE(emoji->eff->isPlaying());
  }
  // Together with the earlier half second this makes 1.7 s, past the vote, which the next test
  // takes to last about 1.6 s.
  Wait(1.2f);
  EXPECT_EQ(cutscenes, (std::vector<std::string>{"lose:voting", "lose:ejecting"}));
  // Tapped while the ejection is running, to show that the cut-scene does not block the panel's
  // button.
  EXPECT_EQ(engine::EventSystem(*world_).Tap(engine::FindObjectByPath(*world_, "PanelLose/Retry")),
            engine::TapResult::Clicked);
  Wait(0.5f);
  EXPECT_EQ(CutScene(), nullptr) << "gone with the panel";
}

TEST_F(LoseCutSceneTest, TheEjectionEndsOnItsLastWaypoint) {
  // Vote, flight and a small margin, using the duration stored in the scene; a duration of 2 s
  // would make 3.7 s, or 222 steps.
  Wait(1.6f + CutScene()->ejectDuration + 0.1f);
  EXPECT_EQ(cutscenes, (std::vector<std::string>{"lose:voting", "lose:ejecting", "lose:done"}));
  // Compared in local space, the space of the waypoints.
  const glm::vec3 end = CutScene()->ejectImposterAnim->transform().localPosition();
  EXPECT_NEAR(glm::distance(end, CutScene()->paths.back()), 0.0f, kTolerance);
}

}  // namespace
