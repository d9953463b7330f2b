// Tests for activation changes that repeat within one frame, as pools make them.
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/world.h"

namespace engine {
namespace {

class Ticker : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(ActivationTest, AnObjectToggledSeveralTimesInOneFrameEndsAsItsLastState) {
  struct Case {
    int toggles;
    bool endsActive;
  };
  for (Case c : {Case{2, true}, Case{3, false}, Case{5, false}, Case{6, true}}) {
    SCOPED_TRACE(c.toggles);
    World world;
    GameObject& object = world.CreateGameObject("Pooled");
    auto& ticker = object.AddComponent<Ticker>();
    world.Step(1.0f / 60);
    ticker.updates = 0;

    for (int frame = 0; frame < 3; ++frame) {
      for (int i = 0; i < c.toggles; ++i) object.SetActive(!object.activeSelf());
      world.Step(1.0f / 60);
    }
    // Toggling an odd number of times each frame flips the object every frame
    int activeFrames = c.toggles % 2 == 0 ? 3 : 1;
    EXPECT_EQ(object.activeSelf(), c.endsActive);
    EXPECT_EQ(ticker.updates, activeFrames);
  }
}

}  // namespace
}  // namespace engine
