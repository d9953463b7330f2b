// Tests for the HUD's room markers, the portrait frame and the UI entrance and exit motions.
#include <gtest/gtest.h>

#include <climits>
#include <glm/geometric.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "game_world.h"
#include "ui/mkui.h"
#include "ui/motion_group.h"
#include "ui/motion_ui.h"
#include "ui/room_ui.h"

namespace {

// The marker colours are pure red, green and blue, so no two can be mistaken for each other;
// kUntouched is white and matches none of them.
constexpr glm::vec4 kBefore{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kCurrent{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kAfter{0.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 kUntouched{1.0f};

// Compares by distance, with a limit of 0.001 over the whole vector and not per component.
bool Near(glm::vec2 a, glm::vec2 b) {
  return glm::length(a - b) < 1e-3f;
}
bool Near(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b) < 1e-3f;
}

// Gives the widget tests a world with the game's types registered but no scene, so the objects
// present are those a test creates.
class HudWidgetsTest : public GameWorldTest {
 protected:
  void SetUp() override { MakeWorld(); }
};

// Room markers

class RoomUITest : public HudWidgetsTest {
 protected:
  // The base SetUp must run first, as it creates the world in which the bar and its children are
  // made.
  void SetUp() override {
    HudWidgetsTest::SetUp();
    engine::GameObject& bar = world_->CreateGameObject("Rooms");
    rooms = &bar.AddComponent<RoomUI>();
    rooms->C1 = kBefore;
    rooms->C2 = kCurrent;
    rooms->C3 = kAfter;
    // Five markers are built, so ranges longer than five rooms test that the surplus rooms are
    // left out.
    for (int i = 0; i < 5; ++i) {
      auto& marker = world_->CreateGameObject("Room" + std::to_string(i), &bar.transform())
                         .AddComponent<engine::UIImage>();
      rooms->rooms.emplace_back(&marker);
    }
    rooms->txtMinRoom =
        &world_->CreateGameObject("Min", &bar.transform()).AddComponent<engine::Text>();
    rooms->txtMaxRoom =
        &world_->CreateGameObject("Max", &bar.transform()).AddComponent<engine::Text>();
  }

  // One letter a marker: 1, 2, 3 for the three colours, - for hidden, ? for any other colour
  std::string Markers() const {
    std::string shown;
    for (const auto& marker : rooms->rooms) {
      // Hidden is tested before the colour, because a hidden marker keeps whatever colour it had
      // and would otherwise be reported by it.
      if (!marker->gameObject().activeSelf()) {
        shown += '-';
      } else {
        const glm::vec4 color = marker->color;
        // Exact comparison works because the markers should receive the very colours set on the
        // widget, with no arithmetic on them.
        shown += color == kBefore ? '1' : color == kCurrent ? '2' : color == kAfter ? '3' : '?';
      }
    }
    return shown;
  }

  RoomUI* rooms = nullptr;
};

// Marker i stands for room Min + i and is hidden when that room lies past Max. For 3 to 5 with
// room 4 current, the markers are rooms 3, 4 and 5, giving 1, 2 and 3, and the last two are
// hidden. A reversed range hides all five but still writes both labels.
TEST_F(RoomUITest, SetInfoLabelsTheEndsAndColoursEachRoomAgainstTheCurrentOne) {
  struct Case {
    int min, max, current;
    const char* minText;
    const char* maxText;
    const char* markers;
  };
  // In order on one widget, so hidden markers must come back
  const Case cases[] = {
      {3, 5, 4, "3R", "5R", "123--"},
      {1, 5, 1, "1R", "5R", "23333"},
      {5, 3, 4, "5R", "3R", "-----"},
      {1, 7, 9, "1R", "7R", "11111"},
      {-2, 0, -2, "-2R", "0R", "233--"},
      {7, 7, 7, "7R", "7R", "2----"},
      {INT_MIN, INT_MAX, 0, "-2147483648R", "2147483647R", "11111"},
      {INT_MAX, INT_MIN, 0, "2147483647R", "-2147483648R", "-----"},
  };
  for (const Case& c : cases) {
    // The range from INT_MIN to INT_MAX holds more rooms than an int can count, so a plain Max -
    // Min + 1 would overflow. The markers must still show the first five rooms, all before room 0.
    rooms->SetInfo(c.min, c.max, c.current);
    EXPECT_EQ(std::tuple(rooms->Min, rooms->Max, rooms->Current),
              std::tuple(c.min, c.max, c.current));
    EXPECT_EQ(rooms->txtMinRoom->text, c.minText);
    EXPECT_EQ(rooms->txtMaxRoom->text, c.maxText);
    EXPECT_EQ(Markers(), c.markers) << c.min << ".." << c.max << " at " << c.current;
  }
}

TEST_F(RoomUITest, AHiddenMarkerKeepsItsColourAndMissingPartsAreSkipped) {
  // Rooms 3 to 5 use markers 0 to 2, so marker 3 is hidden by the call below and white must remain
  // on it.
  rooms->rooms[3]->color = kUntouched;
  rooms->SetInfo(3, 5, 4);
  EXPECT_EQ(rooms->rooms[3]->color, kUntouched);
  // Destroying at once leaves empty references in the widget: one inside the marker list and one
  // for the minimum label.
  world_->DestroyImmediate(&rooms->rooms[1]->gameObject());
  world_->DestroyImmediate(&rooms->txtMinRoom->gameObject());
  // Room 2 belongs to the destroyed marker 1. The call must pass over it and still colour marker 0
  // for room 1, hide marker 2 and write the maximum label.
  rooms->SetInfo(1, 2, 2);
  EXPECT_EQ(rooms->txtMaxRoom->text, "2R");
  EXPECT_EQ(rooms->rooms[0]->color, kBefore);
  EXPECT_FALSE(rooms->rooms[2]->gameObject().activeSelf());
}

// Portrait frame

class MKUITest : public HudWidgetsTest {
 protected:
  // A 1920 x 1080 screen rectangle with the reference and the frame stretched over it
  MKUI& MakeFrame(bool isShow, glm::vec2 screen = {1920.0f, 1080.0f}) {
    engine::GameObject& root = world_->CreateGameObject("Screen");
    // The root has no parent rectangle, so its sizeDelta is its size and stands in for the screen.
    root.AddComponent<engine::RectTransform>().sizeDelta = screen;
    auto stretched = [&](const char* name) -> engine::RectTransform& {
      auto& rect =
          world_->CreateGameObject(name, &root.transform()).AddComponent<engine::RectTransform>();
      // Anchors from 0 to 1 with a zero sizeDelta make the rectangle exactly as large as its
      // parent, so both start at the screen's size.
      rect.anchorMin = glm::vec2(0.0f);
      rect.anchorMax = glm::vec2(1.0f);
      rect.sizeDelta = glm::vec2(0.0f);
      return rect;
    };
    engine::RectTransform& reference = stretched("Reference");
    engine::RectTransform& frame = stretched("Frame");
    engine::GameObject& holder = world_->CreateGameObject("MK", &root.transform());
    // The holder is inactive while the component is added and filled in, so MKUI is not created
    // before its references and flag are set. With and Hiegth can still be changed after this
    // returns, since the frame is sized on the first Step.
    holder.SetActive(false);
    MKUI& mkui = holder.AddComponent<MKUI>();
    mkui.tr = &reference;
    mkui.mk = &frame;
    mkui.isShow = isShow;
    holder.SetActive(true);
    return mkui;
  }

  // Reads the resolved rectangle, which includes what the anchors contribute, whereas sizeDelta
  // alone would be 0 for a stretched one.
  static glm::vec2 Size(const engine::RectTransform& rect) {
    return {rect.rect().width, rect.rect().height};
  }

  void PressSpace() {
    world_->keyboard().SetKey(engine::Key::Space, true);
    Step();
    // The release gets no frame of its own. A key set down again before the next Step still counts
    // as a new press, which the toggle test relies on.
    world_->keyboard().SetKey(engine::Key::Space, false);
  }
};

TEST_F(MKUITest, TheFrameTakesTheReferenceHeightInItsProportionAndShowsWithIsShow) {
  struct Case {
    bool isShow;
    glm::vec2 screen;
    float with, hiegth;
    glm::vec2 size;
  };
  // The width is the height times With / Hiegth: 1080 * 1080 / 1920 = 607.5 and 1000 * 3 / 4 =
  // 750. On the 800 x 2000 screen the result is 2000 * 0.5625 = 1125, so the frame may be wider
  // than the screen. The second row shows that a hidden frame is sized as well.
  const Case cases[] = {
      {true, {1920, 1080}, 1080, 1920, {607.5f, 1080}},
      {false, {1920, 1080}, 1080, 1920, {607.5f, 1080}},
      {true, {800, 2000}, 1080, 1920, {1125, 2000}},
      {true, {1000, 1000}, 3, 4, {750, 1000}},
  };
  for (const Case& c : cases) {
    MKUI& mkui = MakeFrame(c.isShow, c.screen);
    mkui.With = c.with;
    mkui.Hiegth = c.hiegth;
    // The proportions are set after MakeFrame but before this first frame, which is when they are
    // read.
    Step();
    EXPECT_EQ(mkui.mk->gameObject().activeSelf(), c.isShow);
    EXPECT_TRUE(Near(Size(*mkui.mk), c.size))
        << Size(*mkui.mk).x << " x " << Size(*mkui.mk).y << " for " << c.with << ":" << c.hiegth;
  }
}

TEST_F(MKUITest, OnChangeShowReappliesTheFlagAndTheCurrentHeight) {
  MKUI& mkui = MakeFrame(false);
  Step();
  mkui.isShow = true;
  // Halving the reference's vertical anchors cuts its height from 1080 to 540, and 540 * 0.5625 =
  // 303.75. Neither this nor the flag reaches the frame until OnChangeShow is called.
  mkui.tr->anchorMax = glm::vec2(1.0f, 0.5f);
  mkui.OnChangeShow();
  EXPECT_TRUE(mkui.mk->gameObject().activeSelf());
  EXPECT_TRUE(Near(Size(*mkui.mk), {303.75f, 540.0f}));
}

TEST_F(MKUITest, ANonPositiveHeightProportionKeepsTheSizeWithAWarning) {
  engine::LogCapture log;
  MKUI& mkui = MakeFrame(true);
  // Dividing by this zero would give an infinite width; the frame must keep its stretched 1920 x
  // 1080 instead, and isShow must still apply.
  mkui.Hiegth = 0.0f;
  Step();
  EXPECT_TRUE(mkui.mk->gameObject().activeSelf());
  EXPECT_TRUE(Near(Size(*mkui.mk), {1920.0f, 1080.0f}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Hiegth"));
}

TEST_F(MKUITest, SpaceTogglesTheFrameOnlyWhileShown) {
  MKUI& shown = MakeFrame(true);
  Step();
  PressSpace();
  EXPECT_FALSE(shown.mk->gameObject().activeSelf());
  // Held down, it toggles once
  world_->keyboard().SetKey(engine::Key::Space, true);
  // Three frames with the key held: the first turns the frame back on, and a toggle on each would
  // have left it in the same state after three, so the release and the next press check further
  // that it stays put.
  Step(3);
  EXPECT_TRUE(shown.mk->gameObject().activeSelf());
  world_->keyboard().SetKey(engine::Key::Space, false);
  Step();
  EXPECT_TRUE(shown.mk->gameObject().activeSelf());

  // The flag is changed without OnChangeShow, so the frame stays visible and only the reaction to
  // Space is switched off.
  shown.isShow = false;
  PressSpace();
  EXPECT_TRUE(shown.mk->gameObject().activeSelf()) << "not shown: Space is ignored";

  MKUI& hidden = MakeFrame(false);
  Step();
  // The first widget is in the same world and gets this key press too, but its isShow is already
  // false.
  PressSpace();
  EXPECT_FALSE(hidden.mk->gameObject().activeSelf());
}

// Motions

class MotionTest : public HudWidgetsTest {
 protected:
  // Half a second is 30 frames of 1/60 s, so 15 frames are exactly halfway through a motion.
  static constexpr float kDuration = 0.5f;
  // Past the end of every motion; a tween begun between frames first moves on the next
  static constexpr int kWholeMotion = 32;

  // What a test can vary on a motion. The tables fill it by position, so the order of the fields
  // matters: type, side, range, scale, resting position, resting scale.
  struct Setup {
    MotionType type = MotionType::Move;
    MoveType side = MoveType::Left;
    float range = 300.0f;
    float scale = 0.2f;
    glm::vec2 rest{0.0f};
    glm::vec3 restScale{1.0f};
    bool playOnEnable = true;
    engine::Ease ease = engine::Ease::Linear;
  };

  MotionUI& MakeMotion(const Setup& setup, engine::Transform* parent = nullptr,
                       const char* name = "Element") {
    engine::GameObject& object = world_->CreateGameObject(name, parent);
    // Content sets the fields before the component is created
    object.SetActive(false);
    // The resting position and scale are put on the object before it is activated, because the
    // component takes them as the pose to enter to and then moves the object away from it.
    object.AddComponent<engine::RectTransform>().anchoredPosition = setup.rest;
    object.transform().SetLocalScale(setup.restScale);
    MotionUI& motion = object.AddComponent<MotionUI>();
    motion.motionType = setup.type;
    motion.moType = setup.side;
    motion.range = setup.range;
    motion.scale = setup.scale;
    motion.duration = kDuration;
    motion.ease = setup.ease;
    motion.isendablerun = setup.playOnEnable;
    // Activation creates the component and, with playOnEnable, starts the entrance at once, so the
    // caller gets back an element already at its start pose.
    object.SetActive(true);
    return motion;
  }

  static glm::vec2 Position(const MotionUI& motion) {
    return motion.GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  static glm::vec3 Scale(const MotionUI& motion) { return motion.transform().localScale(); }
};

// A move starts at the resting position shifted by range towards its side: bottom with 50 from
// (10, 20) gives 20 - 50 = -30. A scale motion adds its scale to each axis, so (2, 1, 0.5) with
// 0.5 starts at (2.5, 1.5, 1). The exit ends in that same start pose. For a rotation, position and
// scale must stay as they were.
TEST_F(MotionTest, AnElementEntersFromItsStartAndLeavesBackToIt) {
  struct Case {
    const char* name;
    Setup setup;
    glm::vec2 entryPosition;
    glm::vec3 entryScale;
    glm::vec2 exitPosition;
    glm::vec3 exitScale;
  };
  const Case cases[] = {
      {"move left", {MotionType::Move, MoveType::Left}, {-300, 0}, {1, 1, 1}, {-300, 0}, {1, 1, 1}},
      {"move right",
       {MotionType::Move, MoveType::Right, 300, 0.2f, {10, 20}},
       {310, 20},
       {1, 1, 1},
       {310, 20},
       {1, 1, 1}},
      {"move bottom",
       {MotionType::Move, MoveType::Bottom, 50, 0.2f, {10, 20}},
       {10, -30},
       {1, 1, 1},
       {10, -30},
       {1, 1, 1}},
      {"move top",
       {MotionType::Move, MoveType::Top, 50, 0.2f, {10, 20}},
       {10, 70},
       {1, 1, 1},
       {10, 70},
       {1, 1, 1}},
      {"scale",
       {MotionType::Scale, MoveType::Left, 300, 0.2f, {10, 20}},
       {10, 20},
       {1.2f, 1.2f, 1.2f},
       {10, 20},
       {1.2f, 1.2f, 1.2f}},
      {"scale from an uneven rest",
       {MotionType::Scale, MoveType::Top, 300, 0.5f, {0, 0}, {2, 1, 0.5f}},
       {0, 0},
       {2.5f, 1.5f, 1},
       {0, 0},
       {2.5f, 1.5f, 1}},
      {"rotate",
       {MotionType::Rotate, MoveType::Left, 300, 0.2f, {10, 20}},
       {10, 20},
       {1, 1, 1},
       {10, 20},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionUI& motion = MakeMotion(c.setup);
    // No frame has run yet, so this proves the jump to the start pose happens on enabling and the
    // element is not seen at rest first.
    EXPECT_TRUE(Near(Position(motion), c.entryPosition));
    EXPECT_TRUE(Near(Scale(motion), c.entryScale));
    Step(kWholeMotion);
    EXPECT_TRUE(Near(Position(motion), c.setup.rest));
    EXPECT_TRUE(Near(Scale(motion), c.setup.restScale));
    motion.OutBack();
    Step(kWholeMotion);
    EXPECT_TRUE(Near(Position(motion), c.exitPosition));
    EXPECT_TRUE(Near(Scale(motion), c.exitScale));
    // A finished motion must not leave a tween behind, and as the elements of earlier rows stay in
    // the world, theirs are counted here too.
    EXPECT_EQ(world_->tweens().ActiveCount(), 0);
  }
}

TEST_F(MotionTest, AnExitCutsTheEntranceShortMovingOnFromWhereItIsOrJumpingToTheRestScale) {
  MotionUI& move = MakeMotion({MotionType::Move, MoveType::Left});
  MotionUI& scale = MakeMotion({MotionType::Scale});
  // Halfway with a linear ease: the move has covered 150 of its 300 and the scale has gone from
  // 1.2 to 1.1.
  Step(15);
  ASSERT_TRUE(Near(Position(move), {-150, 0}));
  ASSERT_TRUE(Near(Scale(scale), glm::vec3(1.1f)));

  move.OutBack();
  scale.OutBack();
  EXPECT_TRUE(Near(Position(move), {-150, 0})) << "a move leaves from where it is";
  EXPECT_TRUE(Near(Scale(scale), glm::vec3(1.0f))) << "a scale exit starts at rest";
  // Two exits and nothing else. Entrances left running would make it four, and they would pull the
  // elements back towards rest while the exits push them out.
  EXPECT_EQ(world_->tweens().ActiveCount(), 2) << "the entrances are over";
  Step();
  // The exit spreads the remaining 150 over the full duration, not over the half that was used:
  // one frame moves 150 / 30 = 5, to -155.
  EXPECT_TRUE(Near(Position(move), {-150.0f - 150.0f * kStep / kDuration, 0}));
  Step(kWholeMotion);
  EXPECT_TRUE(Near(Position(move), {-300, 0}));
  EXPECT_TRUE(Near(Scale(scale), glm::vec3(1.2f)));
}

TEST_F(MotionTest, EveryMotionFollowsTheEaseOverTheDuration) {
  Setup setup;
  setup.ease = engine::Ease::InQuad;
  MotionUI& motion = MakeMotion(setup);
  Step(15);
  // At half the time a quadratic ease-in has covered 0.25 of the way, so the entrance is at -300 +
  // 75 = -225. A linear motion would be at -150, which tells the two apart.
  EXPECT_TRUE(Near(Position(motion), {-300.0f + 300.0f * engine::Evaluate(setup.ease, 0.5f), 0}));
  Step(kWholeMotion);
  motion.MoveOut();
  Step(15);
  // The exit eases in from rest with the same curve and is not the entrance played backwards: at
  // half time it has gone a quarter of the way, to -75.
  EXPECT_TRUE(Near(Position(motion), {-300.0f * engine::Evaluate(setup.ease, 0.5f), 0}));
}

TEST_F(MotionTest, EnablingPlaysTheEntranceOnlyWhenAskedTo) {
  Setup setup;
  setup.playOnEnable = false;
  MotionUI& still = MakeMotion(setup);
  // With the entrance off, the element must stay at rest and no tween may be started for it.
  EXPECT_TRUE(Near(Position(still), {0, 0}));
  EXPECT_EQ(world_->tweens().ActiveCount(), 0);

  // Enabled again after a full entrance, it enters again from the same start
  MotionUI& again = MakeMotion({});
  Step(kWholeMotion);
  // Disabling and enabling must not take a new resting pose from a displaced element, or the
  // second entrance would end in the wrong place; the last check finds it at 0 again.
  again.gameObject().SetActive(false);
  again.gameObject().SetActive(true);
  EXPECT_TRUE(Near(Position(again), {-300, 0}));
  Step(kWholeMotion);
  EXPECT_TRUE(Near(Position(again), {0, 0}));
}

TEST_F(MotionTest, AMotionNeverCreatedDoesNotMove) {
  // The object stays inactive for the whole test, so the component is added but not created and
  // has no resting pose recorded.
  engine::GameObject& asleep = world_->CreateGameObject("Asleep");
  asleep.SetActive(false);
  asleep.AddComponent<engine::RectTransform>().anchoredPosition = {5, 5};
  asleep.transform().SetLocalScale(glm::vec3(2.0f));
  MotionUI& motion = asleep.AddComponent<MotionUI>();
  motion.motionType = MotionType::Scale;
  motion.scale = 0.2f;
  // Play and OutBack are called for both a scale and a move, since each could overwrite a
  // different part of the pose with values that were not recorded.
  motion.Play();
  motion.OutBack();
  motion.motionType = MotionType::Move;
  motion.Play();
  motion.OutBack();
  Step(kWholeMotion);
  // Frames are run before checking, so a tween started by one of the calls would have shown
  // itself.
  EXPECT_TRUE(Near(Scale(motion), glm::vec3(2.0f)));
  EXPECT_TRUE(Near(Position(motion), {5, 5}));
}

// Motion groups

TEST_F(MotionTest, AGroupPlaysItsElementsAndSendsThemOutOnlyWhenItMovesOut) {
  for (bool isMoveOut : {true, false}) {
    SCOPED_TRACE(isMoveOut ? "moves out" : "stays");
    MotionGroup& group = world_->CreateGameObject("Group").AddComponent<MotionGroup>();
    group.isMoveOut = isMoveOut;
    Setup move;
    // The elements do not enter by themselves, so the start poses seen after group.Play come from
    // the group.
    move.playOnEnable = false;
    Setup scale = move;
    scale.type = MotionType::Scale;
    MotionUI& first = MakeMotion(move);
    MotionUI& second = MakeMotion(scale);
    // The empty entry in the middle must be skipped without stopping the group before it reaches
    // the second element.
    group.motionUIs = {&first, nullptr, &second};

    group.Play();
    EXPECT_TRUE(Near(Position(first), {-300, 0}));
    EXPECT_TRUE(Near(Scale(second), glm::vec3(1.2f)));
    Step(kWholeMotion);
    group.MoveOut();
    Step(kWholeMotion);
    // With isMoveOut off, MoveOut leaves the elements at rest after a full motion's time; with it
    // on, they end at their start poses.
    EXPECT_TRUE(Near(Position(first), isMoveOut ? glm::vec2(-300, 0) : glm::vec2(0, 0)));
    EXPECT_TRUE(Near(Scale(second), glm::vec3(isMoveOut ? 1.2f : 1.0f)));
  }
}

TEST_F(MotionTest, GetMotionCollectsTheActiveMotionsBelowTheGroupInHierarchyOrder) {
  engine::GameObject& root = world_->CreateGameObject("Group");
  MotionGroup& group = root.AddComponent<MotionGroup>();
  // A motion on the group's own object is collected as well, and comes first.
  MotionUI& own = root.AddComponent<MotionUI>();
  MotionUI& first = MakeMotion({}, &root.transform(), "First");
  MotionUI& second = MakeMotion({}, &root.transform(), "Second");
  // Made last, but it sits between the first and the second
  MotionUI& nested = MakeMotion({}, &first.transform(), "Nested");
  MotionUI& sleeping = MakeMotion({}, &root.transform(), "Sleeping");
  // An inactive object and a disabled component are two separate reasons to be left out, so there
  // is one of each.
  sleeping.gameObject().SetActive(false);
  MotionUI& disabled = MakeMotion({}, &root.transform(), "Disabled");
  disabled.SetEnabled(false);
  MotionUI& outside = MakeMotion({});
  // The list starts with a motion from outside the group, so the result also shows that GetMotion
  // replaces the list and does not append to it.
  group.motionUIs = {&outside};

  group.GetMotion();
  std::vector<MotionUI*> found;
  for (const auto& motion : group.motionUIs) found.push_back(motion.get());
  // The order is depth first: an element's children come before its next sibling, which puts the
  // nested motion between the first and the second.
  EXPECT_EQ(found, (std::vector<MotionUI*>{&own, &first, &nested, &second}));
}

// Content

TEST_F(HudWidgetsTest, ContentSetsTheWidgetsFieldsBeforeTheyAreCreated) {
  // The components name other objects by string, and these are children declared further down, so
  // the references must resolve after the whole tree is read. Frame starts inactive to show that
  // isShow turns it on.
  const auto roots = nlohmann::json::parse(R"([{
    "name": "Hud",
    "components": [
      {"type": "RoomUI", "C1": [1, 0, 0, 1], "C2": [0, 1, 0, 1], "C3": [0, 0, 1, 1],
       "rooms": ["R0", "R1"], "txtMinRoom": "Min", "txtMaxRoom": "Max", "Min": 1, "Max": 2,
       "Current": 2},
      {"type": "MotionGroup", "motionUIs": ["Panel"], "isMoveOut": false},
      {"type": "MKUI", "tr": "Reference", "mk": "Frame", "With": 3, "Hiegth": 4, "isShow": true}
    ],
    "children": [
      {"name": "R0", "components": [{"type": "Image"}]},
      {"name": "R1", "components": [{"type": "Image"}]},
      {"name": "Min", "components": [{"type": "Text"}]},
      {"name": "Max", "components": [{"type": "Text"}]},
      {"name": "Reference", "components": [{"type": "RectTransform", "sizeDelta": [100, 400]}]},
      {"name": "Frame", "active": false, "components": [{"type": "RectTransform"}]},
      {"name": "Panel", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 10]},
        {"type": "MotionUI", "motionType": 0, "moType": 3, "range": 200, "scale": 0.5,
         "duration": 0.25, "ease": 4}]}
    ]
  }])");
  const engine::Template hud("Hud.json", roots, false);
  // Capturing starts before the template is instantiated, so complaints about its fields or
  // references are caught, not just those from the first frame.
  engine::LogCapture log;
  engine::GameObject* made = world_->Instantiate(hud);
  ASSERT_NE(made, nullptr);
  const auto& panel =
      *made->transform().Find("Panel")->gameObject()->GetComponent<engine::RectTransform>();
  // The panel rests at y 10 and enters from the top by 200, giving 210 before any frame has run.
  // Default values would have put it elsewhere, so the content must have been applied before
  // creation.
  EXPECT_TRUE(Near(panel.anchoredPosition, {0, 210})) << "created with the content's values";
  Step();
  // The message after the check is evaluated only when it fails, so front is not called on an
  // empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

  const RoomUI& rooms = *made->GetComponent<RoomUI>();
  EXPECT_EQ(rooms.C3, kAfter);
  ASSERT_EQ(rooms.rooms.size(), 2u);
  // The strings in the content have become references to components on the named children.
  EXPECT_EQ(rooms.rooms[1]->name(), "R1");
  EXPECT_EQ(rooms.txtMaxRoom->name(), "Max");
  EXPECT_EQ(std::tuple(rooms.Min, rooms.Max, rooms.Current), std::tuple(1, 2, 2));

  const MKUI& mkui = *made->GetComponent<MKUI>();
  EXPECT_TRUE(mkui.mk->gameObject().activeSelf());
  // The reference is 400 high, so the frame is 400 * 3 / 4 = 300 wide; the first Step above did
  // the sizing.
  EXPECT_EQ(mkui.mk->sizeDelta, glm::vec2(300, 400));

  const MotionGroup& group = *made->GetComponent<MotionGroup>();
  ASSERT_EQ(group.motionUIs.size(), 1u);
  const MotionUI& motion = *group.motionUIs[0];
  // The content gives the enums as numbers: motionType 0 is Move, moType 3 is Top and ease 4 is
  // InQuad. Reordering one of these enums would change what existing content means, and this test
  // would fail.
  EXPECT_EQ(motion.motionType, MotionType::Move);
  EXPECT_EQ(motion.moType, MoveType::Top);
  EXPECT_EQ(std::tuple(motion.range, motion.scale, motion.duration),
            std::tuple(200.0f, 0.5f, 0.25f));
  EXPECT_EQ(motion.ease, engine::Ease::InQuad);
  EXPECT_FALSE(group.isMoveOut);
}

}  // namespace
