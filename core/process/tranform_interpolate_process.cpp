// The speed-based journey between two points.
#include "core/process/tranform_interpolate_process.h"

#include <algorithm>
#include <utility>

#include "core/utils/vector3_utils.h"

namespace Orvane::Core::Runtime::Process {

void TranformInterpolateProcess::SetInfo(engine::Ref<engine::Transform> transform,
                                         glm::vec3 startPosition, glm::vec3 endPosition,
                                         float speed) {
  movetransform_ = std::move(transform);
  startPos_ = startPosition;
  endPos_ = endPosition;
  speed_ = speed;
  journeyLength_ = Utils::Vector3Utils::FastDistance(startPosition, endPosition);
  timer_ = 0.0f;
}

void TranformInterpolateProcess::Update(float dt) {
  timer_ += dt;
  distCovered_ = timer_ * speed_;
  // Equal points would divide zero by zero and write a position that is not a number
  fracJourney_ = journeyLength_ > 0.0f ? distCovered_ / journeyLength_ : 1.0f;
  movetransform_->SetPosition(startPos_ +
                              (endPos_ - startPos_) * std::clamp(fracJourney_, 0.0f, 1.0f));
  if (fracJourney_ >= 1.0f) Terminate();
}

}  // namespace Orvane::Core::Runtime::Process
