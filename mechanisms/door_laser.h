// A laser gate: beams between pairs of anchors and one barrier that blocks the passage while the
// gate is on. Its pressure plates switch it.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/transform.h"
#include "mechanisms/laser_line.h"

class DoorLaser : public engine::Component {
 public:
  // Thickness of the barrier across the passage
  static constexpr float kBarrierThickness = 0.03f;

  std::vector<engine::Ref<engine::Transform>> trnStart;
  std::vector<engine::Ref<engine::Transform>> trnEnd;
  engine::Ref<engine::Transform> Barrier;
  std::vector<engine::Ref<LaserLine>> LaserLines;

  void UpdateState(bool isEnable);

  template <class V>
  void Reflect(V& v) {
    v("trnStart", trnStart);
    v("trnEnd", trnEnd);
    v("Barrier", Barrier);
    v("LaserLines", LaserLines);
  }

 private:
  void Show();
  void Hide();
  // A gate missing anchors, beams or its barrier is reported once and then left as it is
  bool IsWired();

  std::optional<bool> wired_;
  std::optional<bool> shown_;
};
