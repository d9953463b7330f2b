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
  Animator* switchOnHit = nullptr;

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
    v.Message("OnStart", &EventSink::OnStart);
    v.Message("OnBlow", &EventSink::OnBlow);
    v.Message("OnEnd", &EventSink::OnEnd);
    v.Message("OnStep", &EventSink::OnStep);
  }
};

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
    controller_.parameters = {{"Move", AnimatorParameterType::Bool, 0.0f},
                              {"Attack", AnimatorParameterType::Trigger, 0.0f},
                              {"value_weapon", AnimatorParameterType::Float, 0.0f}};
    AnimatorState idle{"Idle", 1.0f, {Clip("idle", 1.0f, true)}, "", 10.0f};
    AnimatorState run{"Run", 1.0f, {Clip("run", 0.5f, true, {{0.25f, "OnStep"}})}, "", 10.0f};
    AnimatorState attack{
        "Attack",
        1.0f,
        {Clip("bare", 0.6f, false, {{0.0f, "OnStart"}, {0.3f, "OnBlow"}, {0.6f, "OnEnd"}}),
         Clip("hammer", 1.2f, false, {{0.0f, "OnStart"}, {0.9f, "OnBlow"}})},
        "value_weapon",
        10.0f};
    AnimatorState lunge{"Lunge", 1.0f, {Clip("lunge", 1.0f, false)}, "", 10.0f};
    lunge.clips.front().motion = ClipMotion::Lunge;
    controller_.states = {idle, run, attack, lunge};
    controller_.defaultState = "Idle";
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

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsOncePerPass) {
  animator_->SetBool("Move", true);
  animator_->Advance(0.0f);
  Advance(1.3f, 13);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Step", "Step", "Step"}));
  sink_->received.clear();
  animator_->Advance(1.0f);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Step", "Step"}))
      << "a long frame misses none";
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndTheClipFollowsTheSelector) {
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

TEST_F(AnimatorTest, AMessageThatChangesStateStopsTheRestOfTheClip) {
  sink_->switchOnHit = animator_;
  animator_->SetTrigger("Attack");
  animator_->Advance(0.0f);
  Advance(0.6f, 6);
  EXPECT_EQ(sink_->received, (std::vector<std::string>{"Start", "Blow"}));
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ALungeLeansInAlongTheModelsFacingThenSnapsBackFaster) {
  Transform& model = animator_->transform();
  const glm::quat rest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  model.SetLocalPosition({1.0f, 0.0f, 2.0f});
  model.SetLocalRotation(rest);
  // The rest pose is taken when the animator wakes
  animator_->Awake();
  animator_->Play("Lunge");
  const glm::vec3 facing = rest * glm::vec3(0, 0, 1);
  struct Sample {
    float reach;
    float tilt;
  };
  std::vector<Sample> samples;
  for (int frame = 0; frame <= 20; ++frame) {
    if (frame > 0) animator_->Advance(0.05f);
    const glm::vec3 offset = model.localPosition() - glm::vec3(1.0f, 0.0f, 2.0f);
    EXPECT_NEAR(glm::length(offset - facing * glm::dot(offset, facing)), 0.0f, 1e-5f)
        << "reaches straight ahead, frame " << frame;
    const glm::vec3 up = model.localRotation() * glm::vec3(0, 1, 0);
    samples.push_back({glm::dot(offset, facing), glm::dot(up, facing)});
  }
  // Peak at the blow, three quarters in
  size_t peak = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].reach > samples[peak].reach) peak = i;
  }
  EXPECT_EQ(peak, 15u);
  EXPECT_GT(samples[peak].reach, 0.3f);
  EXPECT_GT(samples[peak].tilt, 0.4f) << "leans forward, not back";
  for (size_t i = 1; i < samples.size(); ++i) {
    if (i <= peak) {
      EXPECT_GT(samples[i].reach, samples[i - 1].reach) << "still leaning in at " << i;
    } else {
      EXPECT_LT(samples[i].reach, samples[i - 1].reach) << "snapping back at " << i;
    }
  }
  EXPECT_GT(samples[peak].reach - samples[peak + 1].reach,
            samples[peak - 1].reach - samples[peak - 2].reach)
      << "the way back is quicker than the way in";
  EXPECT_NEAR(samples.front().reach, 0.0f, 1e-5f);
  EXPECT_NEAR(samples.back().reach, 0.0f, 1e-5f) << "upright and home at the end";
  EXPECT_NEAR(samples.back().tilt, 0.0f, 1e-5f);
  animator_->Advance(0.5f);
  EXPECT_NEAR(glm::length(model.localPosition() - glm::vec3(1.0f, 0.0f, 2.0f)), 0.0f, 1e-5f)
      << "a finished lunge stays at rest";
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReported) {
  LogCapture log;
  animator_->SetBool("Jump", true);
  animator_->SetTrigger("Move");
  animator_->Play("Fly");
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace engine
