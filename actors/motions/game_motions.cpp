#include "actors/motions/game_motions.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/motion_library.h"

namespace {

using engine::MotionPose;
using engine::Ramp;

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
// Where the weapon attacks land their blow
constexpr float kBlow = 0.5f;

// Positive degrees lean the model forward
glm::quat Pitch(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kRight);
}

// One full cycle over the clip
float Wave(float phase) {
  return std::sin(phase * glm::two_pi<float>());
}

// After the blow the model settles back to rest
float Settle(float phase) {
  return 1.0f - Ramp(phase, kBlow, 1.0f);
}

// Breathes
MotionPose Idle(float phase, const glm::quat&) {
  MotionPose pose;
  pose.offset.y = 0.02f * (Wave(phase) + 1.0f);
  return pose;
}

// A waddle: rocks from side to side with a small hop per step
MotionPose Run(float phase, const glm::quat&) {
  const float wave = Wave(phase);
  MotionPose pose;
  pose.offset.y = 0.08f * std::abs(wave);
  pose.turn = glm::angleAxis(glm::radians(10.0f * wave), kForward);
  return pose;
}

// A bare-handed blow: a nod
MotionPose Attack(float phase, const glm::quat&) {
  MotionPose pose;
  pose.turn = Pitch(25.0f * std::sin(phase * glm::pi<float>()));
  return pose;
}

// Falls back
MotionPose Die(float phase, const glm::quat&) {
  MotionPose pose;
  pose.turn = Pitch(-90.0f * phase);
  return pose;
}

// An imposter's strike: leans in and reaches forward until the blow, then snaps back upright much
// faster
MotionPose Lunge(float phase, const glm::quat& rest) {
  constexpr float kLungeBlow = 0.75f;
  const float lean = phase < kLungeBlow ? std::sin(phase / kLungeBlow * glm::half_pi<float>())
                                        : (1.0f - phase) / (1.0f - kLungeBlow);
  MotionPose pose;
  pose.offset = rest * glm::vec3(0.0f, 0.0f, 0.5f * lean);
  pose.turn = Pitch(35.0f * lean);
  return pose;
}

// A vehicle's slow float
MotionPose Hover(float phase, const glm::quat&) {
  const float wave = Wave(phase);
  MotionPose pose;
  pose.offset.y = 0.15f * wave;
  pose.turn = glm::angleAxis(glm::radians(2.0f * wave), kForward);
  return pose;
}

// Lifts off slowly, then climbs away nose first, faster and faster, off the screen
MotionPose TakeOff(float phase, const glm::quat&) {
  const float climb = phase * phase;
  MotionPose pose;
  pose.offset = {0.0f, 1.0f * phase + 40.0f * climb * phase, 25.0f * climb * phase};
  pose.turn = Pitch(-25.0f * phase);
  return pose;
}

// The hammer: rears back with it raised, then slams it down in front
MotionPose Smash(float phase, const glm::quat&) {
  const float windUp = Ramp(phase, 0.0f, 0.35f);
  const float slam = Ramp(phase, 0.35f, kBlow);
  MotionPose pose;
  pose.turn = Pitch((-30.0f * (1.0f - slam) * windUp + 55.0f * slam) * Settle(phase));
  pose.offset.y = 0.12f * windUp * (1.0f - slam);
  return pose;
}

// The blade: draws it to one side, then sweeps it across with a small lean
MotionPose Slash(float phase, const glm::quat&) {
  const float sweep = Ramp(phase, 0.3f, kBlow);
  const float drawn = Ramp(phase, 0.0f, 0.3f);
  const float yaw = (-50.0f * drawn * (1.0f - sweep) + 50.0f * sweep) * Settle(phase);
  MotionPose pose;
  pose.turn =
      glm::angleAxis(glm::radians(yaw), kUp) * Pitch(10.0f * std::sin(phase * glm::pi<float>()));
  return pose;
}

// The knife: pulls back a little, then thrusts straight ahead
MotionPose Stab(float phase, const glm::quat& rest) {
  const float pull = Ramp(phase, 0.0f, 0.3f) * (1.0f - Ramp(phase, 0.3f, kBlow));
  const float thrust = Ramp(phase, 0.3f, kBlow) * Settle(phase);
  const float reach = 0.45f * thrust - 0.1f * pull;
  MotionPose pose;
  pose.offset = rest * glm::vec3(0.0f, 0.0f, reach);
  pose.turn = Pitch(15.0f * thrust);
  return pose;
}

// A firearm: steady aim, then the shot kicks the model back and up
MotionPose Recoil(float phase, const glm::quat& rest) {
  const float aim = phase < kBlow ? Ramp(phase, 0.0f, 0.2f) : 0.0f;
  const float kick = phase < kBlow ? 0.0f : Settle(phase);
  MotionPose pose;
  pose.offset = rest * glm::vec3(0.0f, 0.0f, -0.3f * kick);
  pose.turn = Pitch(5.0f * aim - 20.0f * kick);
  return pose;
}

// Hops from foot to foot, twice a cycle, leaning to the side it lands on
MotionPose Panic(float phase, const glm::quat&) {
  MotionPose pose;
  pose.offset.y = 0.18f * std::abs(std::sin(phase * glm::two_pi<float>() * 2.0f));
  pose.turn = glm::angleAxis(glm::radians(14.0f * Wave(phase)), kForward);
  return pose;
}

// A fast shiver, crouched a little
MotionPose Tremble(float phase, const glm::quat&) {
  MotionPose pose;
  pose.offset = {0.025f * std::sin(phase * glm::two_pi<float>() * 6.0f), -0.04f, 0.0f};
  pose.turn = Pitch(-8.0f);
  return pose;
}

// Head over heels while spinning, as a body thrown into space
MotionPose Tumble(float phase, const glm::quat&) {
  MotionPose pose;
  pose.turn = glm::angleAxis(phase * glm::two_pi<float>(), kUp) *
              glm::angleAxis(phase * glm::two_pi<float>(), kRight);
  return pose;
}

}  // namespace

void RegisterGameMotions(engine::MotionLibrary& motions) {
  motions.Add("Idle", &Idle);
  motions.Add("Run", &Run);
  motions.Add("Attack", &Attack);
  motions.Add("Die", &Die);
  motions.Add("Lunge", &Lunge);
  motions.Add("Hover", &Hover);
  motions.Add("TakeOff", &TakeOff);
  motions.Add("Smash", &Smash);
  motions.Add("Slash", &Slash);
  motions.Add("Stab", &Stab);
  motions.Add("Recoil", &Recoil);
  motions.Add("Panic", &Panic);
  motions.Add("Tremble", &Tremble);
  motions.Add("Tumble", &Tumble);
}
