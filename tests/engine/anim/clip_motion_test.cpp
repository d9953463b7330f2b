/*
 * Checks the poses PoseAt gives for weapon swings and door openings by measuring them instead of
 * comparing whole stored poses. Samples walks a motion from phase 0 to 1, so index 6 is phase 0.3
 * and index 10 is phase 0.5, the blow. Lean, Yaw and Reach each reduce a pose to one signed
 * number, which the shape checks hold against thresholds. Turns are read in the model's own axes
 * but offsets in its parent's space, so Reach has to project on kAhead.
 */
#include "engine/anim/clip_motion.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <vector>

namespace {

using engine::ClipMotion;
using engine::MotionPose;
using engine::PoseAt;

// A model resting turned a quarter to the right, so that "ahead" is +x in its parent's space
const glm::quat kRest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
const glm::vec3 kAhead = kRest * glm::vec3(0, 0, 1);

float Lean(const MotionPose& pose) {
  // Where the model's top points along its own forward: positive leans forward
  return (pose.turn * glm::vec3(0, 1, 0)).z;
}
// Degrees the model's forward has swung about the vertical: 0 is straight ahead, positive is
// towards its own +x.
float Yaw(const MotionPose& pose) {
  const glm::vec3 forward = pose.turn * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}
float Reach(const MotionPose& pose) {
  return glm::dot(pose.offset, kAhead);
}

// Samples a motion at 21 evenly spaced phases
std::vector<MotionPose> Samples(ClipMotion motion) {
  std::vector<MotionPose> poses;
  for (int i = 0; i <= 20; ++i) poses.push_back(PoseAt(motion, i / 20.0f, kRest));
  return poses;
}

TEST(ClipMotionTest, EachWeaponSwingHasItsOwnShapeAndLandsHalfWay) {
  struct Case {
    ClipMotion motion;
    const char* shape;
    std::function<void(const std::vector<MotionPose>&)> check;
  };
  const Case cases[] = {
      {ClipMotion::Smash, "rears back, then slams down at the blow",
       [](const auto& poses) {
         // Lean is the sine of the tilt, so -0.3 is about 17 degrees back and 0.7 about 44 degrees
         // forward.
         EXPECT_LT(Lean(poses[6]), -0.3f) << "hammer raised";
         EXPECT_GT(Lean(poses[10]), 0.7f) << "down in front at the blow";
       }},
      {ClipMotion::Slash, "draws to one side, then sweeps across",
       [](const auto& poses) {
         EXPECT_LT(Yaw(poses[6]), -40.0f);
         EXPECT_GT(Yaw(poses[10]), 40.0f);
       }},
      {ClipMotion::Stab, "pulls back, then thrusts ahead",
       [](const auto& poses) {
         EXPECT_LT(Reach(poses[6]), -0.05f);
         EXPECT_GT(Reach(poses[10]), 0.4f);
         // Taking away the part along kAhead leaves the sideways and vertical drift, which a
         // thrust must not have.
         EXPECT_NEAR(glm::length(poses[10].offset - kAhead * Reach(poses[10])), 0.0f, 1e-5f)
             << "straight along the model's facing";
       }},
      {ClipMotion::Recoil, "holds still until the shot, then kicks back",
       [](const auto& poses) {
         // Exact equality is meant: phases 0 to 0.45 must not move at all, and the kick is already
         // there at 0.5.
         for (int i = 0; i < 10; ++i) EXPECT_EQ(Reach(poses[i]), 0.0f) << i;
         EXPECT_LT(Reach(poses[10]), -0.25f) << "the shot";
         EXPECT_LT(Lean(poses[11]), -0.2f) << "muzzle up";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto poses = Samples(c.motion);
    c.check(poses);
    for (size_t i : {size_t{0}, poses.size() - 1}) {
      EXPECT_NEAR(glm::length(poses[i].offset), 0.0f, 1e-5f) << "at rest at " << i;
      // A quaternion and its negative are the same rotation, so the absolute dot product with the
      // identity is 1 for both.
      EXPECT_NEAR(std::abs(glm::dot(poses[i].turn, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f)
          << "upright at " << i;
    }
  }
}

TEST(ClipMotionTest, TheWeaponSwingsDifferFromEachOtherAtTheBlow) {
  const ClipMotion swings[] = {ClipMotion::Attack, ClipMotion::Smash, ClipMotion::Slash,
                               ClipMotion::Stab, ClipMotion::Recoil};
  for (size_t a = 0; a < std::size(swings); ++a) {
    for (size_t b = a + 1; b < std::size(swings); ++b) {
      // Just after the blow every swing is moving the model its own way
      const MotionPose pa = PoseAt(swings[a], 0.55f, kRest);
      const MotionPose pb = PoseAt(swings[b], 0.55f, kRest);
      // Zero only when offset and turn both agree. With equal offsets, the turns must differ by
      // about 16 degrees to pass 0.01, as cos(8.1 degrees) is 0.99.
      const float apart =
          glm::length(pa.offset - pb.offset) + (1.0f - std::abs(glm::dot(pa.turn, pb.turn)));
      EXPECT_GT(apart, 0.01f) << static_cast<int>(swings[a]) << " vs "
                              << static_cast<int>(swings[b]);
    }
  }
}

}  // namespace

TEST(ClipMotionTest, ADoorLeafSlidesAlongItsOwnSideOrSinksClearOfThePassageWithoutTurning) {
  const glm::vec3 side = kRest * glm::vec3(1, 0, 0);
  struct Case {
    ClipMotion motion;
    glm::vec3 direction;
  };
  for (const Case& entry :
       {Case{ClipMotion::SlideOpen, side}, Case{ClipMotion::SinkOpen, glm::vec3(0, -1, 0)}}) {
    SCOPED_TRACE(static_cast<int>(entry.motion));
    // Below any expected start, so the first sample, at about 0, passes the check that the leaf
    // never moves back.
    float last = -1.0f;
    for (const MotionPose& pose : Samples(entry.motion)) {
      const float along = glm::dot(pose.offset, entry.direction);
      EXPECT_GE(along, last);
      // The offset is as long as its part along the direction, so the leaf does not stray off that
      // line.
      EXPECT_NEAR(glm::length(pose.offset), std::abs(along), 1e-4f);
      EXPECT_NEAR(glm::dot(pose.turn * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
      last = along;
    }
    EXPECT_NEAR(glm::dot(PoseAt(entry.motion, 0.0f, kRest).offset, entry.direction), 0.0f, 1e-5f);
    // Past two units: a leaf as wide or as tall as the door is out of the way
    EXPECT_GT(last, 2.0f);
  }
}
