// Writing the moving x to the object's world position.
#include "core/process/transform_move_x_process.h"

#include <cmath>

namespace Orvane::Core::Runtime::Process {

namespace {
constexpr float kEpsilon = 0.2f;
}  // namespace

TransformMoveXProcess::TransformMoveXProcess(engine::Ref<engine::Transform> transform, float start,
                                             float end, float speed)
    : LinearInterpolateProcess(start, end, speed, kEpsilon),
      transform_(transform),
      curPos_(transform->position()) {}

void TransformMoveXProcess::SetInfo(float start, float end) {
  Reset();
  start_ = start;
  end_ = end;
  current_ = start;
  // The sign is rebuilt from the magnitude, so one process can run both ways: a speed of 3 becomes
  // -3 from 5 to 1, and 3 again from 1 to 5.
  speed_ = start > end ? -std::abs(speed_) : std::abs(speed_);
}

void TransformMoveXProcess::Reset() {
  // Leaves end_ and the speed's sign as they were.
  start_ = transform_->position().x;
  current_ = start_;
}

void TransformMoveXProcess::TimedUpdate() {
  curPos_.x = current_;
  // Writes all three axes, so a y or z changed elsewhere meanwhile is overwritten.
  transform_->SetPosition(curPos_);
}

}  // namespace Orvane::Core::Runtime::Process
