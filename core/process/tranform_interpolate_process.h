// Moves an object in a straight line between two world positions at a constant speed.
#pragma once

#include <glm/vec3.hpp>

#include "core/process/process.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Process {

// The object must outlive the process and the speed must be positive. Launching again continues
// from where the last run stopped; SetInfo starts over.
class TranformInterpolateProcess : public Process {
 public:
  void SetInfo(engine::Ref<engine::Transform> transform, glm::vec3 startPosition,
               glm::vec3 endPosition, float speed);

  glm::vec3 startPos() const { return startPos_; }
  glm::vec3 endPos() const { return endPos_; }
  float speed() const { return speed_; }
  // Seconds since SetInfo
  float timer() const { return timer_; }
  float journeyLength() const { return journeyLength_; }
  float distCovered() const { return distCovered_; }
  float fracJourney() const { return fracJourney_; }
  // Zero; the journey never writes it, so callers read the object's own position instead
  glm::vec3 CurrentPosition() const { return currentPosition_; }

  // Terminates on the pass that reaches the end position; a journey of length zero arrives at
  // once
  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override {}

 private:
  engine::Ref<engine::Transform> movetransform_;
  glm::vec3 startPos_{0.0f};
  glm::vec3 endPos_{0.0f};
  float speed_ = 0.0f;
  float timer_ = 0.0f;
  float journeyLength_ = 0.0f;
  float distCovered_ = 0.0f;
  float fracJourney_ = 0.0f;
  glm::vec3 currentPosition_{0.0f};
};

}  // namespace Orvane::Core::Runtime::Process
