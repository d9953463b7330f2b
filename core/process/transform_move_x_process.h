// Slides an object along the world x axis at a constant speed, keeping its y and z.
#pragma once

#include <glm/vec3.hpp>

#include "core/process/linear_interpolate_process.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Process {

// The object must outlive the process. The y and z written are those the object had when the
// process was constructed. The time-update callbacks are not called.
class TransformMoveXProcess : public LinearInterpolateProcess {
 public:
  // Stops within 0.2 of the end
  TransformMoveXProcess(engine::Ref<engine::Transform> transform, float start, float end,
                        float speed);

  // Starts again from start towards end; the speed's sign follows the direction
  void SetInfo(float start, float end);
  // Start and Current become the object's current world x
  void Reset();

  glm::vec3 curPos() const { return curPos_; }

 protected:
  void TimedUpdate() override;

 private:
  engine::Ref<engine::Transform> transform_;
  glm::vec3 curPos_;
};

}  // namespace Orvane::Core::Runtime::Process
