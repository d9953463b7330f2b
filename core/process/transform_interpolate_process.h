// Moves an object from one position to another over a duration, in world or local space.
#pragma once

#include <glm/vec3.hpp>

#include "core/process/vector3_interpolate_process.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Process {

// The object must outlive the process
class TransformInterpolateProcess : public Vector3InterpolateProcess {
 public:
  void SetInfo(engine::Ref<engine::Transform> transform, glm::vec3 fromPos, glm::vec3 toPos,
               float duration, bool isWorldInterpolate, float delay, EaseCurve easeCurve,
               CompletedAction onCompletedAction);

  bool isWorldInterpolate() const { return isWorldInterpolate_; }

 protected:
  void TimeUpdated() override;

 private:
  engine::Ref<engine::Transform> transform_;
  bool isWorldInterpolate_ = false;
};

}  // namespace Orvane::Core::Runtime::Process
