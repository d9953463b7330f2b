// Tests for presses on world objects: the ray through the pointer from the topmost camera that
// sees the object, the press, drag, release and tap reaching its pointer targets, the UI and the
// joystick around it, and targets that go away while pressed.
#include "engine/platform/world_pointer.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/platform/input_router.h"
#include "engine/render/camera.h"
#include "engine/scene/pointer_target.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Drives an InputRouter with hand-made pointer events and checks what a recording component on a
// card hears of them. The fixture gives card and floor a camera each: the level camera sees every
// layer but the card's, and the mini camera, placed on top by its depth, sees the card's layer
// alone. A test presses at the card's projected screen point, runs frames in which the router
// updates before the world steps, then releases; the joystick shows where an unclaimed press went.
constexpr int kMiniGameLayer = 5;

class Recorder : public Component, public PointerTarget {
 public:
  void OnPointerPress(const PointerEvent& pointer) override {
    ++presses;
    last = pointer.position;
    // Switches the object off from inside the press callback, so the target vanishes while its own
    // press is still being delivered.
    if (hideOnPress) gameObject().SetActive(false);
  }
  void OnPointerDrag(const PointerEvent& pointer) override {
    ++drags;
    last = pointer.position;
  }
  void OnPointerRelease(const PointerEvent&) override { ++releases; }
  void OnPointerTap(const PointerEvent&) override { ++taps; }

  // Clears the counts alone; last and hideOnPress keep their values.
  void Reset() { presses = drags = releases = taps = 0; }

  int presses = 0, drags = 0, releases = 0, taps = 0;
  glm::vec2 last{0.0f};
  bool hideOnPress = false;
};

class WorldPointerTest : public UiFixture {
 protected:
  WorldPointerTest() {
    Camera& level = MakeCamera("LevelCamera", {0, 10, -10}, glm::vec3(0.0f));
    level.gameObject().SetTag("MainCamera");
    // Every bit but bit 5, so a ray through this camera passes over the card.
    level.cullingMask = ~(1u << kMiniGameLayer);
    miniCamera_ = &MakeCamera("MiniCamera", {100, 0, -5}, {100, 0, 0});
    miniCamera_->cullingMask = 1u << kMiniGameLayer;
    miniCamera_->depth = 1.0f;

    floor_ = &world_.CreateGameObject("Floor");
    floor_->AddComponent<BoxCollider>().SetSize({20.0f, 0.2f, 20.0f});
    card_ = &world_.CreateGameObject("Card");
    card_->SetLayer(kMiniGameLayer);
    card_->transform().SetPosition({100, 1, 0});
    card_->AddComponent<BoxCollider>();
    recorder_ = &card_->AddComponent<Recorder>();

    GameObject& stick = world_.CreateGameObject("Joystick");
    // The object is off while the joystick is added and named, so the name is already set when the
    // component first becomes active.
    stick.SetActive(false);
    joystick_ = &stick.AddComponent<VirtualJoystick>();
    joystick_->joystickName = InputRouter::kJoystickName;
    stick.SetActive(true);
    world_.Step(1.0f / 60.0f);
  }

  Camera& MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 target) {
    GameObject& object = world_.CreateGameObject(name);
    object.transform().SetPosition(position);
    object.transform().LookAt(target);
    return object.AddComponent<Camera>();
  }

  // Projects through the mini camera even while that camera is inactive, which lets a test aim at
  // the spot where the card was visible.
  glm::vec2 CardOnScreen() const {
    return glm::vec2(miniCamera_->WorldToScreenPoint(card_->transform().position()));
  }

  void Press(glm::vec2 at, long long pointer = 0) {
    router_.HandlePointer({PointerPhase::Down, at, pointer});
  }
  void Move(glm::vec2 to, long long pointer = 0) {
    router_.HandlePointer({PointerPhase::Move, to, pointer});
  }
  void Release(glm::vec2 at, long long pointer = 0) {
    router_.HandlePointer({PointerPhase::Up, at, pointer});
  }
  // Drags come from the router's update, not from Move, so a held pointer gives one drag for each
  // frame run here.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      router_.Update();
      world_.Step(1.0f / 60.0f);
    }
  }

  InputRouter router_{world_};
  Camera* miniCamera_ = nullptr;
  GameObject* floor_ = nullptr;
  // Owned by the world, as are the other objects pointed to here; once a test destroys the card,
  // neither card_ nor recorder_ may be used.
  GameObject* card_ = nullptr;
  Recorder* recorder_ = nullptr;
  VirtualJoystick* joystick_ = nullptr;
};

TEST_F(WorldPointerTest, APressOnTheCardIsItsOwnWithADragEveryFrameAndATapWhenReleasedOverIt) {
  struct Case {
    long long pointer;
    glm::vec2 releaseOffset;
    int taps;
  };
  // The mouse and a finger alike; a release off the card ends the press without a tap
  for (const Case& entry :
       {Case{0, {0, 0}, 1}, Case{7, {3, -2}, 1}, Case{0, {0, -300}, 0}, Case{4, {250, 0}, 0}}) {
    SCOPED_TRACE(entry.pointer);
    recorder_->Reset();
    glm::vec2 at = CardOnScreen();
    Press(at, entry.pointer);
    EXPECT_EQ(recorder_->presses, 1);
    EXPECT_FALSE(joystick_->IsHeld());
    // Held still, it still drags every frame; a move changes where
    Frames(3);
    EXPECT_EQ(recorder_->drags, 3);
    Move(at + entry.releaseOffset, entry.pointer);
    Frames(1);
    // Three still frames and one after the move make 4; a drag sent by Move itself would make it
    // 5.
    EXPECT_EQ(recorder_->drags, 4);
    EXPECT_EQ(recorder_->last, at + entry.releaseOffset);
    Release(at + entry.releaseOffset, entry.pointer);
    EXPECT_EQ(recorder_->releases, 1);
    EXPECT_EQ(recorder_->taps, entry.taps);
    Frames(2);
    EXPECT_EQ(recorder_->drags, 4);
  }
}

TEST_F(WorldPointerTest, ThePressFallsToTheJoystickOffTheCardAndWhileItsCameraIsInactive) {
  // Over the floor, which takes no presses
  glm::vec2 floor = glm::vec2(Camera::Main(world_)->WorldToScreenPoint(glm::vec3(0.0f)));
  Press(floor);
  EXPECT_TRUE(joystick_->IsHeld());
  Release(floor);

  miniCamera_->gameObject().SetActive(false);
  glm::vec2 card = CardOnScreen();
  // The level camera is now the one left, and its mask skips the card, so the same screen point
  // leads to the floor.
  EXPECT_EQ(router_.objects().Raycast(card), floor_->GetComponent<BoxCollider>());
  Press(card);
  EXPECT_EQ(recorder_->presses, 0);
  Release(card);

  miniCamera_->gameObject().SetActive(true);
  EXPECT_EQ(router_.objects().Raycast(card), card_->GetComponent<BoxCollider>());
}

TEST_F(WorldPointerTest, TheUiOverTheCardKeepsThePress) {
  GameObject& cover = Element("Cover", {540, 960}, {1080, 1920});
  cover.AddComponent<UIImage>();
  world_.Step(1.0f / 60.0f);
  // Without the cover this press and release at one point would count as a tap, so zero counts
  // mean that the UI took them.
  Press(CardOnScreen());
  Release(CardOnScreen());
  EXPECT_EQ(recorder_->presses, 0);
  EXPECT_EQ(recorder_->taps, 0);
}

TEST_F(WorldPointerTest, ADisabledTargetHearsNothingAndOneThatHidesItselfHearsNoMore) {
  recorder_->SetEnabled(false);
  Press(CardOnScreen());
  Release(CardOnScreen());
  EXPECT_EQ(recorder_->presses, 0);

  recorder_->SetEnabled(true);
  recorder_->hideOnPress = true;
  glm::vec2 at = CardOnScreen();
  Press(at);
  EXPECT_EQ(recorder_->presses, 1);
  // The pointer is still down, so these frames would bring two drags if the hidden card were still
  // the target.
  Frames(2);
  Release(at);
  EXPECT_EQ(recorder_->drags, 0);
  EXPECT_EQ(recorder_->releases, 0);
  EXPECT_EQ(recorder_->taps, 0);
}

TEST_F(WorldPointerTest, ADestroyedTargetEndsThePressQuietly) {
  glm::vec2 at = CardOnScreen();
  Press(at);
  // From here on the test checks through the joystick, because the recorder went with the card.
  world_.DestroyImmediate(card_);
  Frames(2);
  Release(at);
  // Nothing is left held: a press on the floor grabs the joystick
  Press(glm::vec2(Camera::Main(world_)->WorldToScreenPoint(glm::vec3(0.0f))));
  EXPECT_TRUE(joystick_->IsHeld());
}

}  // namespace
}  // namespace engine
