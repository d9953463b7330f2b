// Writing the interpolated position to the object.
#include "core/process/transform_interpolate_process.h"

#include <utility>

namespace Orvane::Core::Runtime::Process {

void TransformInterpolateProcess::SetInfo(engine::Ref<engine::Transform> transform,
                                          glm::vec3 fromPos, glm::vec3 toPos, float duration,
                                          bool isWorldInterpolate, float delay, EaseCurve easeCurve,
                                          CompletedAction onCompletedAction) {
  transform_ = std::move(transform);
  isWorldInterpolate_ = isWorldInterpolate;
  // The base also drops the chained successors, so attach them after this call, not before.
  Vector3InterpolateProcess::SetInfo(fromPos, toPos, duration, delay, std::move(easeCurve),
                                     std::move(onCompletedAction));
}

void TransformInterpolateProcess::TimeUpdated() {
  // The base computes curVector3 first; writing before this call would place the object at the
  // previous pass's value. The base's OnTerminate comes through here too, so the end position is
  // written before the completion action runs.
  Vector3InterpolateProcess::TimeUpdated();
  if (isWorldInterpolate_) {
    transform_->SetPosition(curVector3());
  } else {
    transform_->SetLocalPosition(curVector3());
  }
}

}  // namespace Orvane::Core::Runtime::Process
