// Writing the interpolated scale to the object while it lives.
#include "core/process/transform_scale_process.h"

#include <utility>

namespace Orvane::Core::Runtime::Process {

void TransformScaleProcess::SetInfo(engine::Ref<engine::Transform> transform, glm::vec3 fromScale,
                                    glm::vec3 toScale, float duration, float delay,
                                    EaseCurve easeCurve, CompletedAction onCompletedAction) {
  transform_ = std::move(transform);
  Vector3InterpolateProcess::SetInfo(fromScale, toScale, duration, delay, std::move(easeCurve),
                                     std::move(onCompletedAction));
}

void TransformScaleProcess::Update(float dt) {
  Vector3InterpolateProcess::Update(dt);
  // The base terminates on the last pass without calling TimeUpdated, so the check there is not
  // reached. Cancelling before the manager reads the state sends it to CancelProcess instead of
  // TerminateProcess.
  if (State() == ProcessState::TERMINATED && !transform_) Cancel();
}

void TransformScaleProcess::TimeUpdated() {
  // Not reached during the delay, so an object destroyed then is noticed on the first value after
  // it.
  if (!transform_) {
    Cancel();
    return;
  }
  Vector3InterpolateProcess::TimeUpdated();
  transform_->SetLocalScale(curVector3());
}

}  // namespace Orvane::Core::Runtime::Process
