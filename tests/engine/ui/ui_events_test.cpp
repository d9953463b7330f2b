// Tests for UI pointer events: which element a press hits, canvas groups, clicks on buttons,
// sliders and text inputs, presses kept from the joystick, and scripted taps with their errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/input_router.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_view.h"
#include "engine/ui/virtual_joystick.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Sends pointer, key and text input through an InputRouter and checks what the UI does with it and
// what is left for the joystick. A press is offered to the UI first and grabs the joystick only
// when no element takes it; later moves and releases follow their press by pointer number. The
// fixture sets up the joystick beside the canvas and collects the names of clicked buttons in
// clicks_, so a test can check both sides. Elements are placed in canvas units with y upwards,
// while pointers use screen pixels with y downwards, two units to a pixel.
class UiEventsTest : public UiFixture {
 protected:
  UiEventsTest() {
    GameObject& object = world_.CreateGameObject("Joystick");
    // Named before it wakes, which is when it registers
    object.SetActive(false);
    joystick_ = &object.AddComponent<VirtualJoystick>();
    joystick_->joystickName = "Movement";
    object.SetActive(true);
  }

  // An element with an image, so that it takes presses. Under a parent, center counts from the
  // parent's lower-left corner: {200, 200} is the middle of a 400 by 400 parent.
  GameObject& Panel(const std::string& name, glm::vec2 center, glm::vec2 size,
                    Transform* parent = nullptr) {
    GameObject& object = Element(name, center, size, parent);
    object.AddComponent<UIImage>();
    return object;
  }

  Button& AddButton(const std::string& name, glm::vec2 center, Transform* parent = nullptr) {
    GameObject& object = Panel(name, center, {200, 100}, parent);
    auto& button = object.AddComponent<Button>();
    // The name is captured by value because the callback outlives the reference passed in.
    button.onClick.Add(this, 0, [this, name] { clicks_.push_back(name); });
    return button;
  }

  // Press and release share one pointer number, which is how the release finds its press. Going
  // through the router gives the joystick its chance at the press too.
  void Click(glm::vec2 at, long long pointer = 0) {
    router_.HandlePointer({PointerPhase::Down, at, pointer});
    router_.HandlePointer({PointerPhase::Up, at, pointer});
  }

  // world_ belongs to the base class, so it exists before the router is built and outlives it.
  InputRouter router_{world_};
  VirtualJoystick* joystick_ = nullptr;
  // Names in the order of the clicks, with repeats kept, so a double click would show.
  std::vector<std::string> clicks_;
};

TEST_F(UiEventsTest, APressHitsTheTopmostTargetInDrawingOrder) {
  // Neither an image nor a label
  class Swatch : public Graphic {};
  struct Case {
    const char* name;
    // Builds the scene and returns the name of the element the press must hit. It is called inside
    // the loop, after the previous scene has been cleared away.
    std::function<std::string()> build;
  };
  const Case table[] = {
      {"later sibling over earlier",
       [&] {
         Panel("Back", {540, 960}, {400, 400});
         Panel("Front", {540, 960}, {400, 400});
         return "Front";
       }},
      {"child over parent",
       [&] {
         GameObject& parent = Panel("Parent", {540, 960}, {400, 400});
         Panel("Child", {200, 200}, {100, 100}, &parent.transform());
         return "Child";
       }},
      {"higher sorting order over a later canvas",
       [&] {
         // The canvas made first is raised, so creation order and sorting order disagree and the
         // case shows which one decides.
         canvas_->sortingOrder = 1;
         Panel("OnBase", {540, 960}, {400, 400});
         GameObject& root = world_.CreateGameObject("Later");
         root.AddComponent<Canvas>();
         root.AddComponent<CanvasScaler>();
         // Lies over the same spot as OnBase, so only the order of the canvases can tell them
         // apart.
         Panel("OnLater", {540, 960}, {400, 400}, &root.transform());
         return "OnBase";
       }},
      {"image that is no raycast target is passed over",
       [&] {
         Panel("Under", {540, 960}, {400, 400});
         Panel("Glass", {540, 960}, {400, 400}).GetComponent<UIImage>()->raycastTarget = false;
         return "Under";
       }},
      {"a graphic of its own kind takes presses",
       [&] {
         Panel("Beneath", {540, 960}, {400, 400});
         // Swatch sets nothing of its own, so taking presses is what a graphic does by default.
         Element("Own", {540, 960}, {400, 400}).AddComponent<Swatch>();
         return "Own";
       }},
      {"labels let presses through",
       [&] {
         Panel("Card", {540, 960}, {400, 400});
         Element("Label", {540, 960}, {400, 400}).AddComponent<Text>().text = "Hello";
         return "Card";
       }},
      {"inactive and disabled graphics are passed over",
       [&] {
         Panel("Bottom", {540, 960}, {400, 400});
         Panel("Off", {540, 960}, {400, 400}).SetActive(false);
         Panel("Disabled", {540, 960}, {400, 400}).GetComponent<UIImage>()->SetEnabled(false);
         return "Bottom";
       }},
      {"a group that does not block raycasts lets presses through its subtree",
       [&] {
         Panel("Below", {540, 960}, {400, 400});
         GameObject& ghost = Panel("Ghost", {540, 960}, {400, 400});
         ghost.AddComponent<CanvasGroup>().blocksRaycasts = false;
         // The child has no group of its own and covers the pressed point, so passing it over
         // shows that the parent's group counts for the whole subtree.
         Panel("GhostChild", {200, 200}, {400, 400}, &ghost.transform());
         return "Below";
       }},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    // Loops over a copy, since destroying a child changes the list of children.
    for (Transform* child : std::vector<Transform*>(canvas_->transform().children())) {
      world_.DestroyImmediate(child->gameObject());
    }
    for (Canvas* other : world_.FindObjectsOfType<Canvas>()) {
      // Removes the extra canvas of the sorting case, whose panel would otherwise still cover the
      // pressed point in later cases. The fixture's own canvas has to stay.
      if (other != canvas_) world_.DestroyImmediate(&other->gameObject());
    }
    // The sorting case raises this, and the canvas itself is kept from case to case.
    canvas_->sortingOrder = 0;
    std::string expected = entry.build();
    // The middle of the screen, pixel (270, 480), is canvas (540, 960), where the panels of the
    // cases are centred.
    Graphic* hit = router_.ui().Raycast({270, 480});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), expected);
  }
}

TEST_F(UiEventsTest, AFilterOnTheObjectNarrowsWhereItTakesPresses) {
  class LeftHalfOnly : public Component, public RaycastFilter {
   public:
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override {
      // The filter gets screen pixels, not canvas units: 270 is half of the 540-pixel width.
      return screenPoint.x < 270.0f;
    }
  };
  Panel("Under", {540, 960}, {1080, 400});
  Panel("Masked", {540, 960}, {1080, 400}).AddComponent<LeftHalfOnly>();
  EXPECT_EQ(router_.ui().Raycast({100, 480})->gameObject().name(), "Masked");
  // Both panels span the full width, so Masked also lies under this point. Its refusal makes the
  // search go on to the next element down instead of ending it.
  EXPECT_EQ(router_.ui().Raycast({400, 480})->gameObject().name(), "Under");
}

TEST_F(UiEventsTest, AClickIsAPressAndReleaseOnTheSameButton) {
  Button& play = AddButton("Play", {540, 600});
  Button& quit = AddButton("Quit", {540, 300});
  glm::vec2 onPlay = ScreenCenter(play.gameObject()), onQuit = ScreenCenter(quit.gameObject());

  router_.HandlePointer({PointerPhase::Down, onPlay});
  EXPECT_TRUE(play.isPressed());
  // The tint changes on the press, before it is known whether a click will follow.
  EXPECT_EQ(play.CurrentTint(), play.pressedColor);
  router_.HandlePointer({PointerPhase::Up, onPlay});
  EXPECT_FALSE(play.isPressed());
  // The click is counted on release.
  EXPECT_EQ(clicks_, std::vector<std::string>{"Play"});

  // Pressed on one, released on the other, or released off any button: no click
  router_.HandlePointer({PointerPhase::Down, onPlay});
  router_.HandlePointer({PointerPhase::Move, onQuit});
  router_.HandlePointer({PointerPhase::Up, onQuit});
  router_.HandlePointer({PointerPhase::Down, onQuit});
  // A corner of the screen that neither button covers.
  router_.HandlePointer({PointerPhase::Up, {10, 10}});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Play"});

  // A label over the button passes the press on to it
  Element("Caption", {100, 50}, {200, 100}, &play.transform()).AddComponent<Text>().text = "Play";
  Click(onPlay);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(UiEventsTest, AControlThatStopsTakingInputMidPressDoesNotClick) {
  Button& play = AddButton("Play", {540, 600});
  glm::vec2 at = ScreenCenter(play.gameObject());
  router_.HandlePointer({PointerPhase::Down, at});
  // Switched off between press and release, so the press alone must not have settled the click.
  play.interactable = false;
  router_.HandlePointer({PointerPhase::Up, at});
  EXPECT_TRUE(clicks_.empty());
  // The disabled tint must replace the pressed one even though the press began while the button
  // was enabled.
  EXPECT_EQ(play.CurrentTint(), play.disabledColor);
  // And a press on it now is kept from the joystick without clicking
  Click(at);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_FALSE(joystick_->IsHeld());
}

TEST_F(UiEventsTest, ANonInteractableGroupSwallowsPressesWithoutClicks) {
  GameObject& panel = Panel("Panel", {540, 600}, {600, 600});
  auto& group = panel.AddComponent<CanvasGroup>();
  // The button sits in the middle of the panel and stays interactable itself; only the group above
  // it is switched off.
  Button& ok = AddButton("Ok", {300, 300}, &panel.transform());
  glm::vec2 at = ScreenCenter(ok.gameObject());
  group.interactable = false;
  router_.HandlePointer({PointerPhase::Down, at});
  EXPECT_FALSE(ok.isPressed());
  // Checked before the release, while a press that had reached the joystick would still be holding
  // it.
  EXPECT_FALSE(joystick_->IsHeld());
  router_.HandlePointer({PointerPhase::Up, at});
  EXPECT_TRUE(clicks_.empty());
  // The same button clicks once the group allows it, so it was the group that stopped the press.
  group.interactable = true;
  Click(at);
  EXPECT_EQ(clicks_, std::vector<std::string>{"Ok"});
}

TEST_F(UiEventsTest, APressOnTheUiDoesNotReachTheJoystick) {
  Button& button = AddButton("Fire", {540, 400});
  glm::vec2 onButton = ScreenCenter(button.gameObject());
  // The joystick is grabbed below the top third of the screen. Canvas y 400 is pixel (1920 - 400)
  // / 2 = 760, well past 320; a button higher up would pass the next check without proving
  // anything.
  ASSERT_GT(onButton.y, 960.0f / 3.0f) << "the button must lie where the joystick is grabbed";
  router_.HandlePointer({PointerPhase::Down, onButton});
  EXPECT_FALSE(joystick_->IsHeld());
  // The drag belongs to the UI press, so it must not steer either.
  router_.HandlePointer({PointerPhase::Move, onButton + glm::vec2(40, 0)});
  EXPECT_EQ(joystick_->Axes(), glm::vec2(0.0f));
  router_.HandlePointer({PointerPhase::Up, onButton});

  // Beside the UI the press grabs the joystick; a second finger still clicks the button
  router_.HandlePointer({PointerPhase::Down, {100, 900}, 1});
  EXPECT_TRUE(joystick_->IsHeld());
  // Pointer 2 comes down while pointer 1 still holds the joystick, and its release must not end
  // that hold.
  Click(onButton, 2);
  // The first "Fire" comes from the drag above, which was released on the button again, and the
  // second from pointer 2.
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Fire", "Fire"}));
  EXPECT_TRUE(joystick_->IsHeld());
  router_.HandlePointer({PointerPhase::Up, {100, 900}, 1});
  EXPECT_FALSE(joystick_->IsHeld());
}

// Counts its calls, so the test can tell one delivery from none or two.
class Receiver : public Component {
 public:
  int played = 0;
  void Play() { ++played; }
  template <class V>
  void Reflect(V& v) {
    // Publishes Play under a string, which is all that a button's message carries.
    v.Message("Play", &Receiver::Play);
  }
};

TEST_F(UiEventsTest, ButtonsSendTheirNamedOperationsToWiredObjects) {
  world_.types().Register<Receiver>("Receiver");
  GameObject& manager = world_.CreateGameObject("Manager");
  auto& receiver = manager.AddComponent<Receiver>();
  Button& button = AddButton("Play", {540, 600});
  // The second message names an operation that Receiver does not publish, to show that a bad entry
  // is logged and does not undo the good one.
  button.onClickMessages = {{&manager, "Play"}, {&manager, "Missing"}};
  LogCapture log;
  // The result tells whether the button was clicked, so the failed message does not change it.
  EXPECT_EQ(router_.ui().Tap(&button.gameObject()), TapResult::Clicked);
  EXPECT_EQ(receiver.played, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Missing'"));
}

TEST_F(UiEventsTest, ASliderFollowsPressesAndDragsAlongItsTrack) {
  GameObject& track = Panel("Slider", {540, 600}, {800, 60});
  auto& slider = track.AddComponent<Slider>();
  GameObject& fill = Element("Fill", {0, 0}, {0, 0}, &track.transform());
  auto& fillRect = *fill.GetComponent<RectTransform>();
  // Anchors from 0 to 1 stretch the fill over the whole track. The slider then moves anchorMax.x
  // to its value, so at 0.25 the fill covers a quarter.
  fillRect.anchorMin = {0.0f, 0.0f};
  fillRect.anchorMax = {1.0f, 1.0f};
  fillRect.anchoredPosition = {0.0f, 0.0f};
  slider.fillRect = &fillRect;
  std::vector<float> reported;
  slider.onValueChanged.Add(this, 0, [&](float value) { reported.push_back(value); });

  // The track spans canvas x 140..940, screen x 70..470
  float y = ScreenCenter(track).y;
  // (170 - 70) / 400 = 0.25 of the track.
  router_.HandlePointer({PointerPhase::Down, {170, y}});
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
  EXPECT_NEAR(fillRect.anchorMax.x, 0.25f, 1e-4f);
  // Past the end, (520 - 70) / 400 = 1.125, which is held to 1. The pointer is also 200 pixels off
  // the track, but a drag that began on the slider keeps moving it.
  router_.HandlePointer({PointerPhase::Move, {520, y + 200}});
  EXPECT_EQ(slider.value(), 1.0f);
  router_.HandlePointer({PointerPhase::Move, {520, y}});
  router_.HandlePointer({PointerPhase::Up, {520, y}});
  // The last move and the release leave the value at 1, so they report nothing: listeners hear
  // changes, not events.
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f}));
  // Held to the range like a drag, but without telling the listeners.
  slider.SetValueWithoutNotify(-3.0f);
  EXPECT_EQ(slider.value(), 0.0f);
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(UiEventsTest, AFocusedInputFieldTakesTypingUntilSubmittedOrPressedOff) {
  GameObject& box = Panel("Level", {540, 1500}, {400, 100});
  auto& field = box.AddComponent<InputField>();
  auto& label = Element("Text", {200, 50}, {400, 100}, &box.transform()).AddComponent<Text>();
  field.textComponent = &label;
  // The limit counts characters, not bytes: "1é4" is three characters but four bytes in UTF-8.
  field.characterLimit = 3;
  std::vector<std::string> ended;
  field.onEndEdit.Add(this, 0, [&](const std::string& text) { ended.push_back(text); });

  EXPECT_EQ(router_.ui().Tap(&box), TapResult::Clicked);
  ASSERT_TRUE(field.isFocused());
  // The line break is dropped and leaves "12". The backspace makes that "1", and of "é45" only
  // "é4" fits under the limit.
  router_.HandleText({TextEdit::Insert, "1\n2"});
  router_.HandleText({TextEdit::Backspace, {}});
  router_.HandleText({TextEdit::Insert, "é45"});
  EXPECT_EQ(field.text(), "1é4");
  // The bar marks the caret. It is added to the label alone and never becomes part of the field's
  // text.
  EXPECT_EQ(label.text, "1é4|");
  // Typing leaves the caret at the end, so this removes the "4".
  router_.HandleText({TextEdit::Backspace, {}});
  EXPECT_EQ(field.text(), "1é");
  // Typing does not steer, nor press keys for the game
  router_.SetKey(Key::W, true);
  router_.SetKey(Key::Space, true);
  // Keys take effect on the update, so the checks would mean nothing before it.
  router_.Update();
  EXPECT_FALSE(joystick_->IsHeld());
  EXPECT_FALSE(world_.keyboard().GetKeyDown(Key::Space));
  // Submitting gives up the focus, takes the caret off the label and reports the text once.
  router_.HandleText({TextEdit::Submit, {}});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(label.text, "1é");
  EXPECT_EQ(ended, std::vector<std::string>{"1é"});
  // Without focus, typed text goes nowhere.
  router_.HandleText({TextEdit::Insert, "9"});
  EXPECT_EQ(field.text(), "1é");

  // Focused by a click, it loses the keyboard to a press anywhere else
  Click(ScreenCenter(box));
  EXPECT_TRUE(field.isFocused());
  // The box is centred at pixel y (1920 - 1500) / 2 = 210, so this press is far below it.
  router_.HandlePointer({PointerPhase::Down, {270, 900}});
  EXPECT_FALSE(field.isFocused());
  // Losing the focus ends the edit just as submitting does, and it is reported even though the
  // text did not change.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiEventsTest, TapReportsWhyItCannotClick) {
  struct Case {
    const char* name;
    // Builds the scene and returns what to tap, which may be null.
    std::function<GameObject*()> build;
    TapResult expected;
  };
  const Case table[] = {
      {"clickable",
       [&] {
         return &AddButton("Ok", {540, 600}).gameObject();
       },
       TapResult::Clicked},
      {"no object", [] { return nullptr; }, TapResult::Absent},
      {"destroyed object",
       [&] {
         GameObject* gone = &AddButton("Gone", {540, 600}).gameObject();
         world_.DestroyImmediate(gone);
         return gone;
       },
       TapResult::Absent},
      {"no control",
       [&] {
         // An image takes presses, but there is no control on it to click.
         return &Panel("Picture", {540, 600}, {100, 100});
       },
       TapResult::NoControl},
      {"inactive parent",
       [&] {
         GameObject& panel = Panel("Closed", {540, 600}, {400, 400});
         GameObject& ok = AddButton("Ok", {200, 200}, &panel.transform()).gameObject();
         // The button itself is still switched on; the inactive parent is enough.
         panel.SetActive(false);
         return &ok;
       },
       TapResult::Inactive},
      {"disabled button",
       [&] {
         Button& button = AddButton("Off", {540, 600});
         // Switching the component off counts as Inactive, while clearing interactable below gives
         // NotInteractable.
         button.SetEnabled(false);
         return &button.gameObject();
       },
       TapResult::Inactive},
      {"disabled canvas",
       [&] {
         GameObject* ok = &AddButton("Ok", {540, 600}).gameObject();
         canvas_->SetEnabled(false);
         return ok;
       },
       TapResult::Inactive},
      {"not interactable",
       [&] {
         Button& button = AddButton("Grey", {540, 600});
         button.interactable = false;
         return &button.gameObject();
       },
       TapResult::NotInteractable},
      {"group not interactable",
       [&] {
         GameObject& panel = Panel("Locked", {540, 600}, {400, 400});
         panel.AddComponent<CanvasGroup>().interactable = false;
         return &AddButton("Ok", {200, 200}, &panel.transform()).gameObject();
       },
       TapResult::NotInteractable},
      {"group letting presses through",
       [&] {
         GameObject& panel = Panel("Ghost", {540, 600}, {400, 400});
         // A finger could not press this button either, so a scripted tap must not succeed where a
         // player would fail.
         panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
         return &AddButton("Ok", {200, 200}, &panel.transform()).gameObject();
       },
       TapResult::NotInteractable},
      {"view on its way out",
       [&] {
         GameObject& panel = Panel("Leaving", {540, 600}, {400, 400});
         // No update runs between Hide and the tap, so the view is still in place and has only
         // begun to leave.
         panel.AddComponent<UIView>().Hide();
         return &AddButton("Ok", {200, 200}, &panel.transform()).gameObject();
       },
       TapResult::NotInteractable},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    for (Transform* child : std::vector<Transform*>(canvas_->transform().children())) {
      world_.DestroyImmediate(child->gameObject());
    }
    // Undoes the disabled canvas case; otherwise the cases after it would report Inactive.
    canvas_->SetEnabled(true);
    // Clicks would otherwise add up from one case to the next.
    clicks_.clear();
    TapResult result = router_.ui().Tap(entry.build());
    EXPECT_EQ(result, entry.expected) << Describe(result);
    // A tap that reports a failure must not have run the button's listeners as well.
    EXPECT_EQ(clicks_.size(), entry.expected == TapResult::Clicked ? 1u : 0u);
  }
}

}  // namespace
}  // namespace engine
