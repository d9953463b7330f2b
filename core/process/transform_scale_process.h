// Scales an object from one local scale to another over a duration; gives up when the object is
// destroyed.
#pragma once

#include <glm/vec3.hpp>

#include "core/process/vector3_interpolate_process.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Process {

class TransformScaleProcess : public Vector3InterpolateProcess {
 public:
  void SetInfo(engine::Ref<engine::Transform> transform, glm::vec3 fromScale, glm::vec3 toScale,
               float duration, float delay, EaseCurve easeCurve, CompletedAction onCompletedAction);

  // A destroyed object cancels the process, also on the pass that would have ended it, so no
  // completion action, terminate callback or successor runs for it
  void Update(float dt) override;

 protected:
  void TimeUpdated() override;

 private:
  engine::Ref<engine::Transform> transform_;
};

}  // namespace Orvane::Core::Runtime::Process
