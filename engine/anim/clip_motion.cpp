#include "engine/anim/clip_motion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/base/euler.h"

namespace engine {
namespace {

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
// How far a door's leaf moves to clear the passage
constexpr float kDoorWidth = 2.4f;
constexpr float kDoorHeight = 2.3f;
// Where the weapon attacks land their blow
constexpr float kBlow = 0.5f;

// Positive degrees lean the model forward
glm::quat Pitch(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kRight);
}

// 0 at `from`, 1 at `to`, eased at both ends
float Ramp(float phase, float from, float to) {
  const float t = std::clamp((phase - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

MotionPose PoseAt(ClipMotion motion, float phase, const glm::quat& rest) {
  const float wave = std::sin(phase * glm::two_pi<float>());
  const float arc = std::sin(phase * glm::pi<float>());
  // After the blow the model settles back to rest
  const float settle = 1.0f - Ramp(phase, kBlow, 1.0f);
  MotionPose pose;
  switch (motion) {
    case ClipMotion::None:
    case ClipMotion::Move:
      break;
    case ClipMotion::Idle:
      pose.offset.y = 0.02f * (wave + 1.0f);
      break;
    case ClipMotion::Run:
      // A waddle: rock from side to side with a small hop per step
      pose.offset.y = 0.08f * std::abs(wave);
      pose.turn = glm::angleAxis(glm::radians(10.0f * wave), kForward);
      break;
    case ClipMotion::Attack:
      pose.turn = Pitch(25.0f * arc);
      break;
    case ClipMotion::Die:
      pose.turn = Pitch(-90.0f * phase);
      break;
    case ClipMotion::Lunge: {
      // Leans in and reaches forward until the blow, then snaps back upright much faster
      constexpr float kLungeBlow = 0.75f;
      const float lean = phase < kLungeBlow ? std::sin(phase / kLungeBlow * glm::half_pi<float>())
                                            : (1.0f - phase) / (1.0f - kLungeBlow);
      pose.offset = rest * glm::vec3(0.0f, 0.0f, 0.5f * lean);
      pose.turn = Pitch(35.0f * lean);
      break;
    }
    case ClipMotion::Hover:
      pose.offset.y = 0.15f * wave;
      pose.turn = glm::angleAxis(glm::radians(2.0f * wave), kForward);
      break;
    case ClipMotion::TakeOff: {
      // Lifts off slowly, then climbs away nose first, faster and faster
      const float climb = phase * phase;
      pose.offset = {0.0f, 1.0f * phase + 40.0f * climb * phase, 25.0f * climb * phase};
      pose.turn = Pitch(-25.0f * phase);
      break;
    }
    case ClipMotion::SlideOpen:
      pose.offset = rest * glm::vec3(kDoorWidth * Ramp(phase, 0.0f, 1.0f), 0.0f, 0.0f);
      break;
    case ClipMotion::SinkOpen:
      pose.offset.y = -kDoorHeight * Ramp(phase, 0.0f, 1.0f);
      break;
    case ClipMotion::Smash: {
      // Rears back with the hammer raised, then slams it down in front
      const float windUp = Ramp(phase, 0.0f, 0.35f);
      const float slam = Ramp(phase, 0.35f, kBlow);
      pose.turn = Pitch((-30.0f * (1.0f - slam) * windUp + 55.0f * slam) * settle);
      pose.offset.y = 0.12f * windUp * (1.0f - slam);
      break;
    }
    case ClipMotion::Slash: {
      // Draws the blade to one side, then sweeps it across with a small lean
      const float sweep = Ramp(phase, 0.3f, kBlow);
      const float drawn = Ramp(phase, 0.0f, 0.3f);
      const float yaw = (-50.0f * drawn * (1.0f - sweep) + 50.0f * sweep) * settle;
      pose.turn = glm::angleAxis(glm::radians(yaw), kUp) * Pitch(10.0f * arc);
      break;
    }
    case ClipMotion::Stab: {
      // Pulls back a little, then thrusts straight ahead
      const float pull = Ramp(phase, 0.0f, 0.3f) * (1.0f - Ramp(phase, 0.3f, kBlow));
      const float thrust = Ramp(phase, 0.3f, kBlow) * settle;
      const float reach = 0.45f * thrust - 0.1f * pull;
      pose.offset = rest * glm::vec3(0.0f, 0.0f, reach);
      pose.turn = Pitch(15.0f * thrust);
      break;
    }
    case ClipMotion::Recoil: {
      // Steady aim, then the shot kicks the model back and up
      const float aim = phase < kBlow ? Ramp(phase, 0.0f, 0.2f) : 0.0f;
      const float kick = phase < kBlow ? 0.0f : settle;
      pose.offset = rest * glm::vec3(0.0f, 0.0f, -0.3f * kick);
      pose.turn = Pitch(5.0f * aim - 20.0f * kick);
      break;
    }
    case ClipMotion::Panic:
      // Two quick hops a cycle, leaning to the side it lands on
      pose.offset.y = 0.18f * std::abs(std::sin(phase * glm::two_pi<float>() * 2.0f));
      pose.turn = glm::angleAxis(glm::radians(14.0f * wave), kForward);
      break;
    case ClipMotion::Tremble:
      // A fast shiver, crouched a little
      pose.offset = {0.025f * std::sin(phase * glm::two_pi<float>() * 6.0f), -0.04f, 0.0f};
      pose.turn = Pitch(-8.0f);
      break;
    case ClipMotion::Tumble:
      pose.turn = glm::angleAxis(phase * glm::two_pi<float>(), kUp) *
                  glm::angleAxis(phase * glm::two_pi<float>(), kRight);
      break;
  }
  return pose;
}

MotionPose MoveBetween(const ClipPose& from, const ClipPose& to, float phase) {
  const float t = Ramp(phase, 0.0f, 1.0f);
  MotionPose pose;
  pose.offset = glm::mix(from.offset, to.offset, t);
  pose.turn = glm::slerp(QuatFromEulerDegrees(from.rotation), QuatFromEulerDegrees(to.rotation), t);
  return pose;
}

}  // namespace engine
