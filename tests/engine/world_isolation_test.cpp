// Two worlds in one process share nothing: each has its own main camera, message broker,
// joysticks by name and random sequence, whichever of them runs, and either may go first
// without leaving the other, or the static names, a dangling pointer.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/random.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr uint32_t kSeed = 1;
constexpr int kDrawRange = 1 << 30;

enum class Signal { Raised };

// Draws through the static name, as the game's rules do, when it wakes and on every update
class Drawer : public Component {
 public:
  std::vector<int> draws;
  void Awake() override { draws.push_back(Random::Range(0, kDrawRange)); }
  void Update() override { draws.push_back(Random::Range(0, kDrawRange)); }
};

// The first draws of a generator seeded as the run's --seed seeds each world
std::vector<int> SeededDraws(int count) {
  RandomSource source;
  source.InitState(kSeed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(source.Range(0, kDrawRange));
  return draws;
}

// One world with a main camera, a joystick under the shared name and a subscriber
struct Side {
  std::unique_ptr<World> world = std::make_unique<World>();
  Camera* camera = nullptr;
  VirtualJoystick* joystick = nullptr;
  Drawer* drawer = nullptr;
  int received = 0;
  Subscription subscription;

  Side() {
    world->random().InitState(kSeed);
    GameObject& eye = world->CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<Camera>();
    GameObject& stick = world->CreateGameObject("Joystick");
    stick.SetActive(false);
    joystick = &stick.AddComponent<VirtualJoystick>();
    joystick->joystickName = "Movement";
    stick.SetActive(true);
    subscription = world->messages().Subscribe<Signal>([this](const Signal&) { ++received; });
  }

  void AddDrawer() { drawer = &world->CreateGameObject("Drawer").AddComponent<Drawer>(); }

  // What this world answers to every shared name
  void ExpectItsOwn() const {
    EXPECT_EQ(Camera::Main(*world), camera);
    EXPECT_EQ(VirtualJoystick::GetJoystick(*world, "Movement"), joystick);
  }
};

TEST(WorldIsolationTest, EachWorldKeepsItsMainCameraJoystickMessagesAndRandomSequence) {
  Side first;
  Side second;
  // Woken while the second world is the newer one
  first.AddDrawer();
  second.AddDrawer();

  first.ExpectItsOwn();
  second.ExpectItsOwn();

  first.world->messages().Publish(Signal::Raised);
  EXPECT_EQ(first.received, 1);
  EXPECT_EQ(second.received, 0) << "a publish stays in its world";
  second.world->messages().Publish(Signal::Raised);
  EXPECT_EQ(first.received, 1);
  EXPECT_EQ(second.received, 1);

  // Interleaved, each world draws its own seeded sequence, older world or newer
  for (int frame = 0; frame < 3; ++frame) {
    first.world->Step(1.0f / 60.0f);
    if (frame < 2) second.world->Step(1.0f / 60.0f);
  }
  EXPECT_EQ(first.drawer->draws, SeededDraws(4));
  EXPECT_EQ(second.drawer->draws, SeededDraws(3));
}

TEST(WorldIsolationTest, EitherWorldMayGoFirstAndTheOtherKeepsWorkingUntilItGoesToo) {
  for (bool newerGoesFirst : {false, true}) {
    SCOPED_TRACE(newerGoesFirst ? "the newer world goes first" : "the older world goes first");
    auto older = std::make_unique<Side>();
    auto newer = std::make_unique<Side>();
    Side& gone = newerGoesFirst ? *newer : *older;
    Side& kept = newerGoesFirst ? *older : *newer;

    // The subscription outlives its world: disposing of it later is harmless
    gone.world.reset();
    gone.subscription.Dispose();

    EXPECT_EQ(ObjectWorld::Current(), kept.world.get());
    kept.ExpectItsOwn();
    kept.world->messages().Publish(Signal::Raised);
    EXPECT_EQ(kept.received, 1);
    RandomSource expected = kept.world->random();
    EXPECT_EQ(Random::Range(0, kDrawRange), expected.Range(0, kDrawRange));
    kept.AddDrawer();
    kept.world->Step(1.0f / 60.0f);
    EXPECT_EQ(kept.drawer->draws.size(), 2u);

    kept.world.reset();
    EXPECT_EQ(ObjectWorld::Current(), nullptr);
    EXPECT_THROW(Random::Value(), std::logic_error) << "no process-wide sequence to fall back on";
  }
}

}  // namespace
}  // namespace engine
