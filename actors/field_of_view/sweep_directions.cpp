/*
 * Work is split by how often its inputs change: a new sweep shape refills the heading-0 table,
 * while each call rewrites the turned directions from it.
 */
#include "actors/field_of_view/sweep_directions.h"

#include <cmath>

#include "engine/base/euler.h"

const std::vector<glm::vec3>& SweepDirections::Turned(float first, float span, int intervals,
                                                      float heading) {
  // The initial count of -1 matches no real sweep, so the first call fills the table; `intervals`
  // must be at least 1, being a divisor.
  if (first != first_ || span != span_ || intervals != intervals_) {
    first_ = first;
    span_ = span;
    intervals_ = intervals;
    unturned_.resize(static_cast<size_t>(intervals) + 1);
    for (int i = 0; i <= intervals; ++i) {
      const double yaw = (static_cast<double>(first) + static_cast<double>(span) * i / intervals) *
                         engine::kDegToRad;
      unturned_[i] = {static_cast<float>(std::sin(yaw)), static_cast<float>(std::cos(yaw))};
    }
  }
  const double radians = static_cast<double>(heading) * engine::kDegToRad;
  const auto s = static_cast<float>(std::sin(radians));
  const auto c = static_cast<float>(std::cos(radians));
  turned_.resize(unturned_.size());
  // sin(h + a) and cos(h + a) from the sums of angles
  for (size_t i = 0; i < unturned_.size(); ++i) {
    const glm::vec2 u = unturned_[i];
    // Heading 90 turns the ray (0, 1) into x = 1, z = 0.
    turned_[i] = {s * u.y + c * u.x, 0.0f, c * u.y - s * u.x};
  }
  return turned_;
}
