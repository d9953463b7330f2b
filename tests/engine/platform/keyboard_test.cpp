// Tests for the keyboard's presses: seen for the one step after the key goes down.
#include "engine/platform/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/component.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class SpaceWatcher : public Component {
 public:
  std::vector<bool> seen;
  void Update() override { seen.push_back(world().keyboard().GetKeyDown(Key::Space)); }
};

TEST(KeyboardTest, APressIsSeenThroughTheNextStepOnly) {
  World world;
  auto& watcher = world.CreateGameObject("Watcher").AddComponent<SpaceWatcher>();
  Keyboard& keyboard = world.keyboard();

  keyboard.SetKey(Key::Space, true);
  EXPECT_TRUE(keyboard.GetKeyDown(Key::Space));
  EXPECT_FALSE(keyboard.GetKeyDown(Key::W)) << "keys are apart";
  world.Step(kStep);
  EXPECT_FALSE(keyboard.GetKeyDown(Key::Space)) << "forgotten at the end of the step";
  world.Step(kStep);
  // Still held, so no new press
  keyboard.SetKey(Key::Space, true);
  world.Step(kStep);
  keyboard.SetKey(Key::Space, false);
  world.Step(kStep);
  keyboard.SetKey(Key::Space, true);
  world.Step(kStep);
  // Down and up between two steps is still a press
  keyboard.SetKey(Key::Space, false);
  keyboard.SetKey(Key::Space, true);
  keyboard.SetKey(Key::Space, false);
  world.Step(kStep);

  EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false, false, false, true, true}));
}

}  // namespace
}  // namespace engine
