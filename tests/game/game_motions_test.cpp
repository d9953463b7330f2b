// The game's motions, taken from a motion library as its animator controllers name them.
#include "actors/motions/game_motions.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/motion_library.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

namespace {

using engine::MotionPose;

// A model resting turned a quarter to the right, so that "ahead" is +x in its parent's space
const glm::quat kRest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
// Worked out from kRest instead of written as +x, so the reach checks keep measuring along the
// model's facing if the rest turn is changed.
const glm::vec3 kAhead = kRest * glm::vec3(0, 0, 1);

// For a plain pitch this is the sine of the angle: 0.7 is about 44 degrees forward and -0.3 about
// 17 degrees back.
float Lean(const MotionPose& pose) {
  // Where the model's top points along its own forward: positive leans forward
  return (pose.turn * glm::vec3(0, 1, 0)).z;
}
// Degrees from -180 to 180, 0 when the pose adds no turn and positive towards the model's +x. The
// turn is read in the model's own axes, so kRest doesn't enter into it.
float Yaw(const MotionPose& pose) {
  const glm::vec3 forward = pose.turn * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}
// Signed distance along the facing, in the parent's space like the offset itself. A sideways or
// vertical shift doesn't show here, which is why the stab checks the remainder separately.
float Reach(const MotionPose& pose) {
  return glm::dot(pose.offset, kAhead);
}

class GameMotionsTest : public ::testing::Test {
 protected:
  GameMotionsTest() { RegisterGameMotions(motions_); }

  // An unknown name fails the test but still yields a default pose, so the remaining checks run
  // instead of calling an empty function.
  MotionPose PoseAt(const std::string& motion, float phase) const {
    engine::MotionFunction pose = motions_.Find(motion);
    EXPECT_NE(pose, nullptr) << motion;
    return pose ? pose(phase, kRest) : MotionPose{};
  }
  // Samples a motion at 21 evenly spaced phases
  std::vector<MotionPose> Samples(const std::string& motion) const {
    std::vector<MotionPose> poses;
    // Index i is phase i / 20, so in the checks below poses[6] is phase 0.3, poses[10] is the
    // half-way blow and poses[11] is phase 0.55.
    for (int i = 0; i <= 20; ++i) poses.push_back(PoseAt(motion, i / 20.0f));
    return poses;
  }

  engine::MotionLibrary motions_;
};

TEST_F(GameMotionsTest, EachWeaponSwingHasItsOwnShapeAndLandsHalfWay) {
  struct Case {
    const char* motion;
    const char* shape;
    // Gets the whole series from Samples, so a check can compare the wind-up with the blow.
    std::function<void(const std::vector<MotionPose>&)> check;
  };
  const Case cases[] = {
      {"Smash", "rears back, then slams down at the blow",
       [](const auto& poses) {
         EXPECT_LT(Lean(poses[6]), -0.3f) << "hammer raised";
         EXPECT_GT(Lean(poses[10]), 0.7f) << "down in front at the blow";
       }},
      {"Slash", "draws to one side, then sweeps across",
       [](const auto& poses) {
         EXPECT_LT(Yaw(poses[6]), -40.0f);
         EXPECT_GT(Yaw(poses[10]), 40.0f);
       }},
      {"Stab", "pulls back, then thrusts ahead",
       [](const auto& poses) {
         EXPECT_LT(Reach(poses[6]), -0.05f);
         EXPECT_GT(Reach(poses[10]), 0.4f);
         // Taking away the part along the facing leaves only the sideways and vertical drift,
         // which has to vanish.
         EXPECT_NEAR(glm::length(poses[10].offset - kAhead * Reach(poses[10])), 0.0f, 1e-5f)
             << "straight along the model's facing";
       }},
      {"Recoil", "holds still until the shot, then kicks back",
       [](const auto& poses) {
         // Phases 0 to 0.45 must give exactly zero, with no tolerance: any early creep would give
         // the shot away.
         for (int i = 0; i < 10; ++i) EXPECT_EQ(Reach(poses[i]), 0.0f) << i;
         EXPECT_LT(Reach(poses[10]), -0.25f) << "the shot";
         EXPECT_LT(Lean(poses[11]), -0.2f) << "muzzle up";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto poses = Samples(c.motion);
    c.check(poses);
    // The first and last samples are phases 0 and 1. Both must match the rest pose, or the model
    // would jump when the clip starts or ends.
    for (size_t i : {size_t{0}, poses.size() - 1}) {
      EXPECT_NEAR(glm::length(poses[i].offset), 0.0f, 1e-5f) << "at rest at " << i;
      // A quaternion and its negative are the same rotation, hence the absolute value. The
      // tolerance lets through about half a degree of turn.
      EXPECT_NEAR(std::abs(glm::dot(poses[i].turn, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f)
          << "upright at " << i;
    }
  }
}

TEST_F(GameMotionsTest, TheWeaponSwingsDifferFromEachOtherAtTheBlow) {
  const char* swings[] = {"Attack", "Smash", "Slash", "Stab", "Recoil"};
  for (size_t a = 0; a < std::size(swings); ++a) {
    // Starting at a + 1 compares each pair once and no swing with itself: ten pairs from five
    // names.
    for (size_t b = a + 1; b < std::size(swings); ++b) {
      // Just after the blow every swing is moving the model its own way
      const MotionPose pa = PoseAt(swings[a], 0.55f);
      const MotionPose pb = PoseAt(swings[b], 0.55f);
      // Zero only when both the offsets and the turns agree. With equal offsets, passing 0.01
      // takes a turn of more than about 16 degrees between the poses.
      const float apart =
          glm::length(pa.offset - pb.offset) + (1.0f - std::abs(glm::dot(pa.turn, pb.turn)));
      EXPECT_GT(apart, 0.01f) << swings[a] << " vs " << swings[b];
    }
  }
}

// An imposter's strike, played by an animator on a model turned away from its parent's axes
TEST(GameMotionAnimatorTest, ALungeLeansInAlongTheModelsFacingThenSnapsBackFaster) {
  engine::World world;
  RegisterGameMotions(world.motions());
  engine::AnimatorController controller;
  engine::AnimatorState lunge{"Lunge", 1.0f, {}, "", 10.0f};
  lunge.clips.push_back({});
  lunge.clips.front().loop = false;
  lunge.clips.front().motion = "Lunge";
  // The list copies the state, so the clip has to be filled in before this line.
  controller.states = {lunge};
  controller.defaultState = "Lunge";
  engine::GameObject& object = world.CreateGameObject("Model");
  engine::Transform& model = object.transform();
  const glm::quat rest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // A rest position away from the origin shows whether the motion is added to the rest pose or
  // replaces it.
  model.SetLocalPosition({1.0f, 0.0f, 2.0f});
  model.SetLocalRotation(rest);
  auto& animator = object.AddComponent<engine::Animator>();
  animator.controller = &controller;
  // The rest pose is taken when the animator wakes
  animator.Awake();
  const glm::vec3 facing = rest * glm::vec3(0, 0, 1);
  struct Sample {
    float reach;
    float tilt;
  };
  std::vector<Sample> samples;
  // Frame 0 is sampled before time moves, then twenty steps of 0.05 s cover one second, so frame
  // 15 is 0.75 s.
  for (int frame = 0; frame <= 20; ++frame) {
    if (frame > 0) animator.Advance(0.05f);
    const glm::vec3 offset = model.localPosition() - glm::vec3(1.0f, 0.0f, 2.0f);
    EXPECT_NEAR(glm::length(offset - facing * glm::dot(offset, facing)), 0.0f, 1e-5f)
        << "reaches straight ahead, frame " << frame;
    const glm::vec3 up = model.localRotation() * glm::vec3(0, 1, 0);
    samples.push_back({glm::dot(offset, facing), glm::dot(up, facing)});
  }
  // Peak at the blow, three quarters in
  size_t peak = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    // The strict comparison keeps the earliest frame if two reach equally far.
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
  // With the peak at 15 this compares the step from 15 to 16 with the one from 13 to 14.
  EXPECT_GT(samples[peak].reach - samples[peak + 1].reach,
            samples[peak - 1].reach - samples[peak - 2].reach)
      << "the way back is quicker than the way in";
  EXPECT_NEAR(samples.front().reach, 0.0f, 1e-5f);
  EXPECT_NEAR(samples.back().reach, 0.0f, 1e-5f) << "upright and home at the end";
  EXPECT_NEAR(samples.back().tilt, 0.0f, 1e-5f);
  // Runs past the clip's end, where a looping clip would be in the middle of another lunge.
  animator.Advance(0.5f);
  EXPECT_NEAR(glm::length(model.localPosition() - glm::vec3(1.0f, 0.0f, 2.0f)), 0.0f, 1e-5f)
      << "a finished lunge stays at rest";
}

}  // namespace
