/*
 * Runs the game scene and checks what happens around a level: loading and navigation, the
 * joystick, the interface, and when the player record reaches the disk. StartGame records scene
 * messages, loads the scene and runs one frame, so it has to come before a test touches the game's
 * objects, and after MakeWorld where the test wants its own save folder. From there a test calls
 * GameController, publishes messages or sends fingers through the router. Results are read from
 * the live objects, the recorded messages and the stored preferences.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "engine/base/log.h"
#include "engine/base/message_broker.h"
#include "engine/base/preferences.h"
#include "engine/platform/input_router.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/object_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/virtual_joystick.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "ui/bar_coin.h"
#include "ui/safe_area.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/game_events.h"

namespace {

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

class GameFlowTest : public GameWorldTest {
 protected:
  // Loads the game scene and runs its first frame, recording the scene-state messages
  void StartGame(std::optional<int> level = std::nullopt) {
    // A test with its own save folder has already made the world; making another here would lose
    // that folder.
    if (!world_) MakeWorld();
    auto& broker = world_->messages();
    // Subscribed before the load, because the load publishes the first messages. The handles go
    // into a member so the subscriptions outlast this call.
    subscriptions.push_back(broker.Subscribe<StateScene>([this](const StateScene& s) {
      messages.push_back(s == StateScene::Main ? "Main" : "GamePlay");
    }));
    subscriptions.push_back(broker.Subscribe<TypeGamePlay>([this](const TypeGamePlay& t) {
      messages.push_back(t == TypeGamePlay::Level ? "Level" : "Object");
    }));
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    // Set once the scene exists but before its first frame. Without a value the number in the
    // profile stands: 1 on a first start, or the saved one after a restart.
    if (level) GameManager::Instance()->PlayerProfile->ResourceProfile.Level = *level;
    Step();
  }

  GameController& Controller() { return *GameController::Instance(); }
  CrowdController& Crowd() { return *Controller().CurrentLevel->CrowdController; }
  ResourceProfile& Profile() { return GameManager::Instance()->PlayerProfile->ResourceProfile; }
  std::string LevelLabel() { return UIManager::Instance()->MainPanel->txtLevel->text; }
  int TemplateOfCurrentLevel() {
    return GameManager::Instance()->LevelData->TemplateIndex(Profile().Level);
  }

  // Where a finger presses the middle of the UI object at `path`, in screen pixels
  glm::vec2 ScreenMiddle(std::string_view path) {
    const engine::GameObject* object = engine::FindObjectByPath(*world_, path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    // The layout is in canvas units, so the middle is found there and then converted: a rect at x
    // 10 that is 100 wide has its middle at 60 before CanvasToScreen.
    const engine::UiLayout layout = engine::RectTransform::LayoutOf(*object);
    const engine::Rect rect = layout.canvasRect();
    return layout.canvas->CanvasToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  }

  std::vector<std::string> messages;
  std::vector<engine::Subscription> subscriptions;
};

// Input through the router as the window feeds it, a finger at a time
class GameInputTest : public GameFlowTest {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The router updates before the world steps, so input comes first and the frame that reacts
      // to it second.
      router->Update();
      Step();
    }
  }
  // The finger number ties a press to its later moves and release, so two fingers that are down
  // together need different numbers.
  void Finger(engine::PointerPhase phase, glm::vec2 at, long long finger) {
    router->HandlePointer({phase, at, finger});
  }
  void Tap(glm::vec2 at, long long finger) {
    Finger(engine::PointerPhase::Down, at, finger);
    Finger(engine::PointerPhase::Up, at, finger);
  }
  glm::vec3 CrowdAt() { return Controller().CurrentLevel->CrowdController->transform().position(); }

  // Null until a test creates it, which needs a world; Finger, Tap and Frames must not be called
  // earlier.
  std::unique_ptr<engine::InputRouter> router;
};

// Templates are counted from 0 but their objects are named from 1, so level 1 uses template 0,
// called Level1.
TEST_F(GameFlowTest, FirstStartShowsLevelOneAndPlaysTheFirstTemplate) {
  StartGame();
  EXPECT_EQ(messages, (std::vector<std::string>{"Main", "Level"}));
  EXPECT_EQ(LevelLabel(), "LEVEL 1");
  ASSERT_TRUE(Controller().CurrentLevel);
  EXPECT_EQ(Controller().CurrentLevel->gameObject().name(), "Level1");
  EXPECT_TRUE(Crowd().IsCanMove);
  EXPECT_FALSE(world_->prefs().HasKey("r_p")) << "nothing is written before a pause or quit";
}

TEST_F(GameFlowTest, JoystickWaitsForTapToPlayAndGameplayModeSwitchesSteering) {
  StartGame();
  engine::VirtualJoystick* joystick = engine::VirtualJoystick::GetJoystick(*world_, "Movement");
  ASSERT_NE(joystick, nullptr);
  EXPECT_EQ(Controller().Joystick.get(), joystick);
  EXPECT_FALSE(joystick->enabled());

  auto& broker = world_->messages();
  broker.Publish(static_cast<StateScene>(7));
  broker.Publish(static_cast<TypeGamePlay>(9));
  EXPECT_FALSE(joystick->enabled()) << "unknown values change nothing";
  EXPECT_TRUE(Crowd().IsCanMove);

  broker.Publish(StateScene::GamePlay);
  EXPECT_TRUE(joystick->enabled());
  broker.Publish(TypeGamePlay::Object);
  EXPECT_FALSE(Crowd().IsCanMove);
  broker.Publish(TypeGamePlay::Level);
  EXPECT_TRUE(Crowd().IsCanMove);

  // Pressing the joystick directly bypasses the router. IsJoystickMove must follow the press and
  // the release with no frame in between.
  joystick->PointerDown({100, 800});
  EXPECT_TRUE(Controller().IsJoystickMove);
  joystick->PointerUp();
  EXPECT_FALSE(Controller().IsJoystickMove);

  Controller().SetStateJoystick(false);
  EXPECT_FALSE(joystick->enabled());
}

TEST_F(GameInputTest, ASecondFingerTappingRetryLetsGoOfTheJoystickTheFirstSteers) {
  StartGame();
  router = std::make_unique<engine::InputRouter>(*world_);
  Tap(ScreenMiddle("MainPanel/Play"), 1);
  Frames(30);
  // Finger 1 presses at y 800, drags up to 700 and stays down through the retry below.
  Finger(engine::PointerPhase::Down, {270, 800}, 1);
  Finger(engine::PointerPhase::Move, {270, 700}, 1);
  Frames(20);
  ASSERT_TRUE(Controller().Joystick->IsHeld());
  // No release is sent for finger 1, so the reload itself has to let go of the joystick.
  Tap(ScreenMiddle("BarRoom/Retry"), 2);
  EXPECT_TRUE(UIManager::Instance()->MainPanel->IsVisible()) << "the retry reloads the level";
  EXPECT_FALSE(Controller().Joystick->IsHeld()) << "the main panel waits for the tap to play";
  EXPECT_FALSE(Controller().IsJoystickMove);
  // The first finger goes on steering where the crowd stands in the reloaded level
  const glm::vec3 before = CrowdAt();
  Finger(engine::PointerPhase::Move, {270, 680}, 1);
  Frames(120);
  EXPECT_EQ(CrowdAt(), before) << "the crowd moved on the main panel";
  EXPECT_EQ(Controller().CurrentLevel->TotalCrewmateSelect, 0);
  // Played again, the joystick waits for a new press: the old finger still down steers nothing
  Tap(ScreenMiddle("MainPanel/Play"), 2);
  Frames(60);
  EXPECT_FALSE(Controller().Joystick->IsHeld());
  // The old finger lifts and a new one presses, which must take hold within one frame.
  Finger(engine::PointerPhase::Up, {270, 680}, 1);
  Finger(engine::PointerPhase::Down, {270, 800}, 3);
  Frames(1);
  EXPECT_TRUE(Controller().Joystick->IsHeld());
}

TEST_F(GameInputTest, TheJoystickKeepsItsSizeBesideTheHudOnEveryScreen) {
  struct Case {
    const char* screen;
    glm::ivec2 pixels;
  };
  // The desktop window, a phone at 1x and the same phone at 3x
  for (const Case& entry : {Case{"540x960", {540, 960}}, Case{"390x844 at 1x", {390, 844}},
                            Case{"390x844 at 3x", {1170, 2532}}}) {
    SCOPED_TRACE(entry.screen);
    // Each screen gets a fresh world, with its renderer set before the scene loads.
    world_.reset();
    MakeWorld();
    engine::NullRenderer screen(entry.pixels);
    world_->SetRenderer(&screen);
    StartGame();
    router = std::make_unique<engine::InputRouter>(*world_);
    Tap(ScreenMiddle("MainPanel/Play"), 1);
    Frames(2);
    // The scale factor is pixels per canvas unit. At 0.5 a full deflection of 120 pixels is 120 /
    // 0.5 = 240 units; at a factor of 1 the same 240 units would take 240 pixels.
    const float hud =
        engine::FindObjectByPath(*world_, "Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
    // A full deflection takes as many canvas units as on the desktop, where it takes 120 pixels
    const float full = 120.0f / 0.5f * hud;
    const glm::vec2 press(entry.pixels.x * 0.5f, entry.pixels.y * 0.8f);
    Finger(engine::PointerPhase::Down, press, 1);
    Finger(engine::PointerPhase::Move, press + glm::vec2(full * 0.5f, 0.0f), 1);
    Frames(1);
    EXPECT_NEAR(Controller().Joystick->Horizontal(), 0.5f, 1e-4f);
    // Screen y grows downwards while Vertical grows upwards, so a full drag down reads -1.
    Finger(engine::PointerPhase::Move, press + glm::vec2(0.0f, full), 1);
    Frames(1);
    EXPECT_NEAR(Controller().Joystick->Vertical(), -1.0f, 1e-4f);
    // The ring drawn round the press has the same size: the joystick is drawn last, its disc,
    // ring, handle and the handle's edge six vertices each
    const std::vector<engine::UiBatch> drawn = engine::BuildUiDrawList(*world_);
    ASSERT_FALSE(drawn.empty());
    ASSERT_GE(drawn.back().vertices.size(), 24u);
    // The last 24 vertices are four shapes of six. Skipping the six of the disc puts the start of
    // the ring 24 - 6 = 18 from the end.
    const engine::UiVertex& ring = drawn.back().vertices[drawn.back().vertices.size() - 18];
    EXPECT_GT(ring.shape.w, 0.0f);
    EXPECT_NEAR(ring.shape.x, full, 1e-3f);
    Finger(engine::PointerPhase::Up, press, 1);
    // The router was built on this world and the renderer is local to this pass, so the router
    // goes first and the world is detached from the renderer before both are destroyed.
    router.reset();
    world_->SetRenderer(nullptr);
    world_.reset();
  }
}

TEST_F(GameFlowTest, TheUiFollowsTheSceneStateAndGameplayMode) {
  StartGame();
  auto ui = UIManager::Instance();
  auto& broker = world_->messages();
  // Reads the main panel's visibility, whether the room bar is active, the lose panel's visibility
  // and the room bar's x scale. The bar needs two values because folding sets its scale to 0 and
  // leaves it active.
  auto shown = [&] {
    return std::tuple(ui->MainPanel->IsVisible(), ui->BarRoom->gameObject().activeSelf(),
                      ui->PanelLose->View->IsVisible(), ui->BarRoom->transform().localScale().x);
  };
  EXPECT_EQ(shown(), std::tuple(true, false, false, 1.0f)) << "a load shows the main panel";
  broker.Publish(StateScene::GamePlay);
  EXPECT_EQ(shown(), std::tuple(false, true, false, 1.0f));
  broker.Publish(TypeGamePlay::Object);
  EXPECT_EQ(shown(), std::tuple(false, true, false, 0.0f)) << "a mini-game folds the room bar";
  broker.Publish(static_cast<TypeGamePlay>(5));
  broker.Publish(static_cast<StateScene>(5));
  EXPECT_EQ(shown(), std::tuple(false, true, false, 0.0f)) << "unknown values change nothing";
  broker.Publish(TypeGamePlay::Level);
  ui->PanelLose->Show();
  Controller().Retry();
  EXPECT_EQ(shown(), std::tuple(true, false, false, 1.0f)) << "a reload hides the lose panel";
}

TEST_F(GameFlowTest, TheGoldCounterCountsToEveryNewTotal) {
  StartGame();
  auto coins = world_->FindObjectsOfType<BarCoin>();
  ASSERT_EQ(coins.size(), 1u);
  const engine::Text& label = *coins[0]->txCoin;
  EXPECT_EQ(label.text, "0");
  Profile().ChangeGold(350);
  // Nine frames catch the count under way; by frame 21, 0.35 seconds in, it must have arrived.
  Step(9);
  const int midway = std::stoi(label.text);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 350) << "it counts, it does not jump";
  Step(12);
  EXPECT_EQ(label.text, "350");
  // Taking away more than there is ends at 0: 350 - 500 shows 0, not -150.
  Profile().ChangeGold(-500);
  Step(20);
  EXPECT_EQ(label.text, "0");
  // Disabled, it stops following gold until a new start
  coins[0]->SetEnabled(false);
  coins[0]->SetEnabled(true);
  Profile().ChangeGold(40);
  Step(20);
  EXPECT_EQ(label.text, "0");
}

TEST_F(GameFlowTest, SafeAreasAreCollectedAndFitTheScreen) {
  StartGame();
  auto ui = UIManager::Instance();
  ui->GetAllSafeArea();
  ASSERT_EQ(ui->safeAreas.size(), 2u) << "the HUD and the main panel keep clear of cut-outs";
  auto* rect = ui->safeAreas[0]->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The anchors are first moved off their expected values, so the check proves that Refresh writes
  // them.
  rect->anchorMin = glm::vec2(0.2f);
  rect->anchorMax = glm::vec2(0.6f);
  ui->safeAreas[0]->Refresh();
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f));
  EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f));
  ui->safeAreas[0]->gameObject().SetActive(false);
  // The list is rebuilt by each call: collecting again gives 2, not 4.
  ui->GetAllSafeArea();
  EXPECT_EQ(ui->safeAreas.size(), 2u) << "inactive adapters count too";
}

TEST_F(GameFlowTest, LoadingReplacesTheLevelObjectBeforeTheNextIsCreated) {
  StartGame();
  // A Ref tests false once its object is destroyed, which is how the test sees the old level go
  // without stepping a frame.
  engine::Ref<LevelController> first = Controller().CurrentLevel;
  messages.clear();
  Controller().NextLevel();
  EXPECT_FALSE(first) << "the previous level object is gone at once";
  EXPECT_EQ(world_->FindObjectsOfType<LevelController>().size(), 1u);
  EXPECT_EQ(messages, (std::vector<std::string>{"Main", "Level"}));
  EXPECT_EQ(Profile().Level, 2);
  EXPECT_EQ(Controller().CurrentLevel->gameObject().name(), "Level2");
  EXPECT_EQ(LevelLabel(), "LEVEL 2");
}

class LevelNavigationTest : public GameFlowTest {
 protected:
  void SetUp() override {
    // The listener hangs on the EventManager instance and not on the world, so it can be added
    // before StartGame makes one.
    EventManager::Instance().AddListener(
        EventDelegate<ChangeLevel>(this, &LevelNavigationTest::OnLevel));
  }
  void OnLevel(ChangeLevel& event) { raised.push_back(event.Level); }
  std::vector<int> raised;
};

TEST_F(LevelNavigationTest, EveryNavigationChangesTheLevelNumberThenLoads) {
  struct Case {
    int start;
    void (*act)(GameController&);
    int level;
    // ChangeLevel is raised by every change of the number, even a clamped one
    std::vector<int> raised;
  };
  // LoadLevel takes a step, not a target: from 4, LoadLevel(3) gives 7. Prev stops at 1, and Retry
  // loads again without changing the number, so it raises nothing.
  const Case cases[] = {
      {1, [](GameController& c) { c.Prev(); }, 1, {1}},
      {5, [](GameController& c) { c.Prev(); }, 4, {4}},
      {4, [](GameController& c) { c.LoadLevel(3); }, 7, {7}},
      {4, [](GameController& c) { c.NextLevel(); }, 5, {5}},
      {4, [](GameController& c) { c.OnClickSkip(); }, 5, {5}},
      {4, [](GameController& c) { c.Retry(); }, 4, {}},
  };
  StartGame();
  for (const Case& c : cases) {
    Profile().Level = c.start;
    // Cleared after the start level is set, so the list holds just what the navigation raises.
    raised.clear();
    c.act(Controller());
    EXPECT_EQ(Profile().Level, c.level) << "from level " << c.start;
    EXPECT_EQ(LevelLabel(), "LEVEL " + std::to_string(c.level));
    const int templates = static_cast<int>(GameManager::Instance()->LevelData->Levels.size());
    // Templates repeat once the level number runs past them. With 3 templates, level 5 would use
    // (5 - 1) % 3 = 1, the object named Level2.
    const int expectedTemplate = (c.level - 1) % templates;
    EXPECT_EQ(TemplateOfCurrentLevel(), expectedTemplate);
    EXPECT_EQ(Controller().CurrentLevel->gameObject().name(),
              "Level" + std::to_string(expectedTemplate + 1));
    EXPECT_EQ(raised, c.raised);
  }
}

TEST_F(GameFlowTest, ThePlayerRecordIsWrittenOnPauseAndQuitOnly) {
  StartGame();
  Profile().ChangeGold(350);
  world_->SendApplicationPause(false);
  EXPECT_FALSE(world_->prefs().HasKey("r_p")) << "resuming writes nothing";
  world_->SendApplicationPause(true);
  EXPECT_EQ(world_->prefs().GetString("r_p"), R"({"Gold":350,"Level":1})");
  Controller().NextLevel();
  world_->SendApplicationQuit();
  EXPECT_EQ(world_->prefs().GetString("r_p"), R"({"Gold":350,"Level":2})");
}

// Another program holds the file locked: a save during play fails at once, is reported by one
// error and no record_saved, and goes through on a later frame once the file is free; the last
// save of the run waits for it. record_saved always names what the file holds.
TEST_F(GameFlowTest, ASaveTheFileRefusedIsReportedSavedOnlyOnceItIsCommitted) {
  // The process id keeps runs side by side out of each other's files, and a leftover folder of the
  // same name is removed so the record starts empty.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("crew-escape-flow-locked-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  MakeWorld(folder);
  std::vector<std::string> saved;
  world_->events().SetObserver([&](const nlohmann::ordered_json& line) {
    if (line["event"] == "record_saved") saved.push_back(line["json"]);
  });
  // Opens the file through a separate Preferences, so it reads what was committed and not what the
  // running game holds in memory.
  const auto stored = [&] { return engine::Preferences(folder / "prefs.db").GetString("r_p"); };
  StartGame();
  Profile().ChangeGold(500);
  world_->SendApplicationPause(true);
  ASSERT_EQ(saved, (std::vector<std::string>{R"({"Gold":500,"Level":1})"}));

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &holder), SQLITE_OK);
  // An exclusive transaction on a second connection keeps the game from writing until that
  // transaction ends.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::LogCapture log;
  world_->SendApplicationPause(false);
  Profile().ChangeGold(1000);
  world_->SendApplicationPause(true);
  world_->SendApplicationPause(false);
  // Three retry intervals pass under the lock, plus one frame to make up for the truncating cast.
  // The repeated attempts must still log a single error.
  Step(static_cast<int>(3 * GameManager::kSaveRetrySeconds / kStep) + 1);
  EXPECT_EQ(saved.size(), 1u) << "nothing was committed while the file was locked";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "database is locked"));

  ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  Step(static_cast<int>(GameManager::kSaveRetrySeconds / kStep) + 1);
  ASSERT_EQ(saved.size(), 2u) << "a later frame saved it";
  EXPECT_EQ(saved.back(), R"({"Gold":1500,"Level":1})");
  EXPECT_EQ(stored(), saved.back());

  // Freed a moment after the quit begins
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The lock is released from another thread because the quit below holds up this one while its
  // save waits. This thread leaves the connection alone until the join and closes it only
  // afterwards.
  std::thread letGo([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  Profile().ChangeGold(100);
  world_->SendApplicationQuit();
  letGo.join();
  sqlite3_close(holder);
  ASSERT_EQ(saved.size(), 3u) << "the quit's save waited for the file";
  EXPECT_EQ(saved.back(), R"({"Gold":1600,"Level":1})");
  EXPECT_EQ(stored(), saved.back());
  world_.reset();
  std::filesystem::remove_all(folder);
}

TEST_F(GameFlowTest, SavedProgressSurvivesARestart) {
  auto folder =
      std::filesystem::temp_directory_path() / ("crew-escape-flow-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  MakeWorld(folder);
  StartGame(7);
  Profile().ChangeGold(350);
  world_->SendApplicationQuit();
  // Ending the first world leaves the file as the only carrier of progress, so the second world
  // must get gold 350 and level 7 from disk.
  world_.reset();

  MakeWorld(folder);
  StartGame();
  EXPECT_EQ(Profile().Gold, 350);
  EXPECT_EQ(Profile().Level, 7);
  EXPECT_EQ(LevelLabel(), "LEVEL 7");
  world_.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
