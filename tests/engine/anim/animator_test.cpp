/*
 * Checks how an animator changes state, sends its clips' events to the components beside it, and
 * poses a model from named motions. Each fixture builds a controller in code and pairs an animator
 * with a sink that lists the events received. The tests set parameters or play a state, advance
 * the animator directly by chosen times, then compare the state name, the list and the model's
 * transform. A controller must be in place before the wake that counts, since waking chooses the
 * first state and takes the rest pose.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

namespace engine {
namespace {

// Records the clip events that reach its object
class EventSink : public Component {
 public:
  std::vector<std::string> received;
  // While null, a blow is only recorded; a test sets it to change state from inside an event.
  Animator* switchOnHit = nullptr;

  // Overridden empty, so that "Start" in the list can come from a clip's OnStart event alone.
  void Start() override {}
  void OnStart() { received.push_back("Start"); }
  void OnBlow() {
    received.push_back("Blow");
    if (switchOnHit) switchOnHit->Play("Idle");
  }
  void OnEnd() { received.push_back("End"); }
  void OnStep() { received.push_back("Step"); }

  template <class V>
  void Reflect(V& v) {
    // Clip events find their handler by these strings, so they must match the names used in the
    // fixtures' clips.
    v.Message("OnStart", &EventSink::OnStart);
    v.Message("OnBlow", &EventSink::OnBlow);
    v.Message("OnEnd", &EventSink::OnEnd);
    v.Message("OnStep", &EventSink::OnStep);
  }
};

// A motion of the world's library: reaches one unit along the model's facing and leans it a
// quarter turn forward over the clip
MotionPose Reach(float phase, const glm::quat& rest) {
  MotionPose pose;
  // The offset is turned by the rest rotation here: with a rest of 90 degrees about y, phase 0.25
  // gives (0.25, 0, 0). The turn below stays relative to the model, for the animator to combine
  // with the rest.
  pose.offset = rest * glm::vec3(0.0f, 0.0f, phase);
  pose.turn = glm::angleAxis(glm::radians(90.0f * phase), glm::vec3(1, 0, 0));
  return pose;
}

AnimationClip Clip(std::string name, float length, bool loop,
                   std::vector<AnimationEvent> events = {}) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.events = std::move(events);
  return clip;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    world_.types().Register<EventSink>("EventSink");
    world_.motions().Add("Reach", &Reach);
    controller_.parameters = {{"Move", AnimatorParameterType::Bool, 0.0f},
                              {"Attack", AnimatorParameterType::Trigger, 0.0f},
                              {"value_weapon", AnimatorParameterType::Float, 0.0f}};
    AnimatorState idle{"Idle", 1.0f, {Clip("idle", 1.0f, true)}, "", 10.0f};
    AnimatorState run{"Run", 1.0f, {Clip("run", 0.5f, true, {{0.25f, "OnStep"}})}, "", 10.0f};
    // The list of events tells which clip played: bare ends at 0.6 s with End, hammer runs to 1.2
    // s and has none.
    AnimatorState attack{
        "Attack",
        1.0f,
        {Clip("bare", 0.6f, false, {{0.0f, "OnStart"}, {0.3f, "OnBlow"}, {0.6f, "OnEnd"}}),
         Clip("hammer", 1.2f, false, {{0.0f, "OnStart"}, {0.9f, "OnBlow"}})},
        "value_weapon",
        10.0f};
    AnimatorState reach{"Reach",
                        1.0f,
                        {Clip("reach", 1.0f, false), Clip("stray", 1.0f, false)},
                        "value_weapon",
                        10.0f};
    reach.clips[0].motion = "Reach";
    // No motion of this name is added to the library, for the missing case. Both names are set
    // before the states are copied into the controller; later edits to reach would not arrive
    // there.
    reach.clips[1].motion = "Stray";
    controller_.states = {idle, run, attack, reach};
    controller_.defaultState = "Idle";
    // The empty source name lets Attack be entered while another state, such as Idle, is current.
    // The last transition has no condition and waits for the clip's end instead.
    controller_.transitions = {
        {"", "Attack", {{"Attack", ConditionMode::If, 0.0f}}, false, 1.0f},
        {"Idle", "Run", {{"Move", ConditionMode::If, 0.0f}}, false, 1.0f},
        {"Run", "Idle", {{"Move", ConditionMode::IfNot, 0.0f}}, false, 1.0f},
        {"Attack", "Idle", {}, true, 1.0f},
    };
    GameObject& object = world_.CreateGameObject("Model");
    sink_ = &object.AddComponent<EventSink>();
    animator_ = &object.AddComponent<Animator>();
    animator_->controller = &controller_;
    // Components added by code wake at once, before the controller was set
    animator_->Awake();
  }

  void Advance(float seconds, int steps) {
    for (int i = 0; i < steps; ++i) animator_->Advance(seconds / static_cast<float>(steps));
  }

  World world_;
  AnimatorController controller_;
  EventSink* sink_;
  Animator* animator_;
};

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
  animator_->SetBool("Move", true);
  animator_->Advance(0.01f);
  EXPECT_EQ(animator_->CurrentStateName(), "Run");
  animator_->SetBool("Move", false);
  animator_->Advance(0.01f);
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

// Run's clip lasts 0.5 s with its event at 0.25 s. Thirteen frames up to 1.3 s pass it at 0.25,
// 0.75 and 1.25; the single frame on to 2.3 s passes 1.75 and 2.25.
TEST_F(AnimatorTest, LoopingClipsFireTheirEventsOncePerPass) {
  animator_->SetBool("Move", true);
  // A frame of no length takes the transition, so the times that follow count from the clip's
  // start.
  animator_->Advance(0.0f);
  Advance(1.3f, 13);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Step", "Step", "Step"}));
  sink_->received.clear();
  animator_->Advance(1.0f);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Step", "Step"}))
      << "a long frame misses none";
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndTheClipFollowsTheSelector) {
  // Selects the second clip. Its blow at 0.9 s falls within the first second, and 1.3 s in all
  // passes its end at 1.2 s. A trigger still set would enter Attack again and add another Start.
  animator_->SetFloat("value_weapon", 0.1f);
  animator_->SetTrigger("Attack");
  animator_->Advance(0.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "Attack");
  Advance(1.0f, 10);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Start", "Blow"})) << "the hammer clip";
  Advance(0.3f, 3);
  EXPECT_EQ(animator_->CurrentStateName(), "Idle") << "left at the clip's end";
  EXPECT_EQ(sink_->received.size(), 2u) << "the trigger was used up, no second attack";
}

// Weapon 0 plays the bare clip, whose blow at 0.3 s calls Play from within the event. The absent
// End is the telling check: Attack also goes to Idle by itself when its clip finishes.
TEST_F(AnimatorTest, AMessageThatChangesStateStopsTheRestOfTheClip) {
  sink_->switchOnHit = animator_;
  animator_->SetTrigger("Attack");
  animator_->Advance(0.0f);
  Advance(0.6f, 6);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Start", "Blow"}));
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, WhatAComponentThatWokeFirstSetOrPlayedStandsWhenTheAnimatorWakes) {
  // As a scene's root component playing states on its children's animators in its own Awake
  GameObject& object = world_.CreateGameObject("Sleeper");
  // Inactive first, so that adding the animator does not wake it and the calls below reach it
  // before its first Awake.
  object.SetActive(false);
  auto& sleeper = object.AddComponent<Animator>();
  sleeper.controller = &controller_;
  sleeper.SetFloat("value_weapon", 0.2f);
  sleeper.Play("Run");
  object.SetActive(true);
  EXPECT_FLOAT_EQ(sleeper.GetFloat("value_weapon"), 0.2f);
  EXPECT_EQ(sleeper.CurrentStateName(), "Run");
  sleeper.Awake();
  EXPECT_EQ(sleeper.CurrentStateName(), "Idle") << "a later wake starts over";
}

TEST_F(AnimatorTest, ALibraryMotionMovesTheModelAwayFromItsRestPoseByName) {
  Transform& model = animator_->transform();
  const glm::vec3 home{1.0f, 0.0f, 2.0f};
  // This rest makes the model face +x, so at phase 1 the expected place is (2, 0, 2); an offset
  // left unturned would go along z.
  const glm::quat rest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  model.SetLocalPosition(home);
  model.SetLocalRotation(rest);
  // The rest pose is taken when the animator wakes
  animator_->Awake();
  animator_->Play("Reach");
  const glm::vec3 facing = rest * glm::vec3(0, 0, 1);
  float played = 0.0f;
  // The clip lasts a second: its phase is the time played
  for (float phase : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(phase);
    animator_->Advance(phase - played);
    played = phase;
    EXPECT_NEAR(glm::length(model.localPosition() - (home + facing * phase)), 0.0f, 1e-5f)
        << "the offset is added to the rest position";
    // At phase 0.5 the model's up has leaned 45 degrees towards +x, a dot product of 0.707.
    // Multiplied in the other order, the lean would go towards +z and the product would stay 0.
    const glm::vec3 up = model.localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, facing), std::sin(glm::radians(90.0f * phase)), 1e-5f)
        << "the turn comes after the rest rotation: a lean forward, not sideways";
  }
  animator_->Advance(0.5f);
  EXPECT_NEAR(glm::length(model.localPosition() - (home + facing)), 0.0f, 1e-5f)
      << "a finished clip holds its last pose";

  animator_->SetFloat("value_weapon", 0.1f);
  animator_->Play("Reach");
  animator_->Advance(0.5f);
  EXPECT_NEAR(glm::length(model.localPosition() - home), 0.0f, 1e-5f)
      << "a motion the library lacks holds the rest pose";
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(model.localRotation(), rest)), 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReported) {
  LogCapture log;
  // Three separate mistakes, one warning each: no parameter Jump, a trigger call on Move, which is
  // a bool, and no state Fly.
  animator_->SetBool("Jump", true);
  animator_->SetTrigger("Move");
  animator_->Play("Fly");
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

// A plate that sinks while pressed and rises when let go, with an event at the end of each move
class PlateAnimatorTest : public ::testing::Test {
 protected:
  static constexpr glm::vec3 kSunk{0.0f, -0.1f, 0.0f};

  PlateAnimatorTest() {
    world_.types().Register<EventSink>("EventSink");
    controller_.parameters = {{"Down", AnimatorParameterType::Trigger, 0.0f},
                              {"Up", AnimatorParameterType::Trigger, 0.0f}};
    controller_.states = {{"Idle", 1.0f, {}, "", 10.0f},
                          {"Down", 1.0f, {Move("sink", 0.25f, {}, kSunk, "OnEnd")}, "", 10.0f},
                          {"Up", 1.0f, {Move("rise", 0.25f, kSunk, {}, "OnStep")}, "", 10.0f},
                          {"Sunk", 1.0f, {Move("sunk", 0.0f, kSunk, kSunk, "OnStart")}, "", 10.0f}};
    controller_.defaultState = "Idle";
    // Down can interrupt Up at once, while Up waits for Down's clip to finish.
    controller_.transitions = {
        {"Idle", "Down", {{"Down", ConditionMode::If, 0.0f}}, false, 1.0f},
        {"Up", "Down", {{"Down", ConditionMode::If, 0.0f}}, false, 1.0f},
        {"Down", "Up", {{"Up", ConditionMode::If, 0.0f}}, true, 1.0f},
    };
    GameObject& object = world_.CreateGameObject("Plate");
    sink_ = &object.AddComponent<EventSink>();
    GameObject& button = world_.CreateGameObject("Button");
    button.transform().SetParent(&object.transform());
    button.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    button_ = &button.transform();
    // Adding it wakes it before it has a controller, so each test calls Awake itself, after any
    // change of start state.
    animator_ = &object.AddComponent<Animator>();
    animator_->controller = &controller_;
    // The clips pose the button, while their events go to the sink on the plate. The button rests
    // at 0.2, so fully sunk it is at 0.1.
    animator_->model = button_;
  }

  static AnimationClip Move(std::string name, float length, glm::vec3 from, glm::vec3 to,
                            std::string atEnd) {
    // The true marks an event that fires at the clip's end, whatever its time of 0 says.
    AnimationClip clip = Clip(std::move(name), length, false, {{0.0f, std::move(atEnd), true}});
    clip.motion = "Move";
    clip.from.offset = from;
    clip.to.offset = to;
    return clip;
  }

  void Advance(float seconds, int steps) {
    for (int i = 0; i < steps; ++i) animator_->Advance(seconds / static_cast<float>(steps));
  }
  float Height() const { return button_->localPosition().y; }

  World world_;
  AnimatorController controller_;
  EventSink* sink_;
  Transform* button_;
  Animator* animator_;
};

TEST_F(PlateAnimatorTest, AMoveClipBlendsBetweenItsPosesAndHoldsTheLastOne) {
  animator_->Awake();
  animator_->SetTrigger("Down");
  animator_->Advance(0.0f);
  EXPECT_FLOAT_EQ(Height(), 0.2f) << "starts from the rest pose";
  std::vector<float> heights;
  // Four frames of 0.0625 s make up the clip's 0.25 s. After the second, half the drop of 0.1 is
  // done and the button is at 0.15.
  for (int i = 0; i < 4; ++i) {
    animator_->Advance(0.0625f);
    heights.push_back(Height());
  }
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << i;
  EXPECT_NEAR(heights[1] - 0.2f, -0.05f, 1e-5f) << "half-way at half time";
  EXPECT_GT(heights[0] - heights[1], heights[0] - 0.2f) << "eased in: slow at the start";
  animator_->Advance(1.0f);
  EXPECT_NEAR(Height(), 0.1f, 1e-5f) << "sunk, and stays there";
}

TEST_F(PlateAnimatorTest, AnEndEventFiresOnceWhenTheClipReachesItsEndWhateverTheFrameLength) {
  for (int steps : {1, 3, 25, 100}) {
    SCOPED_TRACE(steps);
    // Waking again returns to Idle, from which Down can be entered afresh; the round before ended
    // in Down, which has no transition to itself.
    animator_->Awake();
    sink_->received.clear();
    animator_->SetTrigger("Down");
    animator_->Advance(0.0f);
    // 0.2 s stays short of the end at 0.25 s and the next 0.1 s crosses it, in one frame or in a
    // hundred.
    Advance(0.2f, steps);
    EXPECT_TRUE(sink_->received.empty()) << "not before the end";
    Advance(0.1f, steps);
    EXPECT_EQ(sink_->received, std::vector<std::string>{"End"});
    Advance(2.0f, steps);
    EXPECT_EQ(sink_->received.size(), 1u) << "once, not on every frame after";
  }
}

TEST_F(PlateAnimatorTest, AnExitTimeLetsTheMoveFinishAndAStateLeftEarlyFiresNoEndEvent) {
  animator_->Awake();
  animator_->SetTrigger("Down");
  animator_->Advance(0.0f);
  animator_->Advance(0.05f);
  animator_->SetTrigger("Up");
  // The trigger given at 0.05 s is kept until the sink ends at 0.25 s. The rise then ends near 0.5
  // s, well inside the 0.75 s played.
  Advance(0.7f, 14);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"End", "Step"}))
      << "let go at once: the plate still sinks fully before it rises";
  EXPECT_EQ(animator_->CurrentStateName(), "Up");
  EXPECT_NEAR(Height(), 0.2f, 1e-5f);

  sink_->received.clear();
  animator_->SetTrigger("Down");
  // The sink finishes within 0.3 s, then 0.1 s is too short for the rise of 0.25 s, so its Step is
  // missing. The last press sinks the plate once more for the second End.
  Advance(0.3f, 6);
  animator_->SetTrigger("Up");
  Advance(0.1f, 2);
  animator_->SetTrigger("Down");
  Advance(0.5f, 10);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"End", "End"}))
      << "pressed again while rising: the rise never reached its end";
}

TEST_F(PlateAnimatorTest, TheStartStateReplacesTheDefaultAndAZeroLengthMoveHoldsItsPose) {
  animator_->startState = "Sunk";
  animator_->Awake();
  EXPECT_EQ(animator_->CurrentStateName(), "Sunk");
  EXPECT_EQ(sink_->received, std::vector<std::string>{"Start"})
      << "the end of a clip without length is its start";
  EXPECT_NEAR(Height(), 0.1f, 1e-5f) << "posed on waking, before any update";
  animator_->Advance(0.1f);
  EXPECT_NEAR(Height(), 0.1f, 1e-5f);

  LogCapture log;
  animator_->startState = "Nowhere";
  animator_->Awake();
  EXPECT_EQ(animator_->CurrentStateName(), "Idle") << "falls back on the default state";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no start state 'Nowhere'"));
}

}  // namespace
}  // namespace engine
