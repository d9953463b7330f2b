#include "engine/anim/motion_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/base/log.h"
#include "engine/world.h"

namespace engine {
namespace {

MotionPose Sway(float phase, const glm::quat&) {
  MotionPose pose;
  pose.offset.x = phase;
  return pose;
}

std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> errors;
  for (const auto& entry : log.Entries()) {
    if (entry.level == LogLevel::Error) errors.push_back(entry.message);
  }
  return errors;
}

// Content names its clips' motions; a name the world's library lacks is reported when the
// controller loads, with the file and the field, and its clip holds the rest pose
TEST(MotionLibraryTest, AnUnknownMotionNameIsReportedWithTheFileAndTheField) {
  LogCapture log;
  World world{WorldSettings{CREW_ESCAPE_TEST_CONTENT_DIR "/engine", {}}};
  world.motions().Add("Sway", &Sway);
  auto* controller = world.resources().Load<AnimatorController>("MisspeltMotion");
  ASSERT_NE(controller, nullptr);

  const std::string where = CREW_ESCAPE_TEST_CONTENT_DIR
      "/engine/animators/MisspeltMotion.json: MisspeltMotion: AnimatorController.states";
  EXPECT_THAT(Errors(log),
              ::testing::ElementsAre(where + "[1].clips[1].motion: there is no motion named 'Swya' "
                                             "(motions: Move, Sway)"));
  std::vector<std::string> motions;
  for (const AnimatorState& state : controller->states) {
    for (const AnimationClip& clip : state.clips) motions.push_back(clip.motion);
  }
  EXPECT_EQ(motions, (std::vector<std::string>{"", "Sway", "", "Move"}));
}

}  // namespace
}  // namespace engine
