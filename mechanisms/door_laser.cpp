/*
 * Switches a laser gate on and off by placing its barrier and beams between anchor pairs.
 * UpdateState is the only way in: it checks the wiring, applies Show or Hide, and logs a change of
 * state. Show and Hide index and dereference the references unchecked, so they rely on IsWired
 * having passed. The wiring verdict and the last applied state are both optionals, empty until the
 * first call.
 */
#include "mechanisms/door_laser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "mechanisms/wiring_check.h"

void DoorLaser::UpdateState(bool isEnable) {
  if (!IsWired()) return;
  if (isEnable) {
    Show();
  } else {
    Hide();
  }
  // The first state applied is where the gate starts, not a toggle
  if (shown_ && *shown_ != isEnable) {
    // Applying the same state twice logs nothing, though the barrier and beams are set again.
    world().events().Emit("laser_toggled", {{"name", name()}, {"enabled", isEnable}});
  }
  shown_ = isEnable;
}

void DoorLaser::Show() {
  const glm::vec3 start = trnStart[0]->position();
  const glm::vec3 end = trnEnd[0]->position();
  // Only the first anchor pair places the barrier, at its midpoint. The other pairs add beams
  // alone.
  Barrier->SetPosition((start + end) * 0.5f);
  const float dx = std::abs(start.x - end.x);
  const float dz = std::abs(start.z - end.z);
  // The barrier stretches along the longer horizontal axis and stays thin on the other. Anchors at
  // (1, 0, 2) and (5, 0, 2) give dx 4 and dz 0, so it sits at (3, 0, 2) with scale (4, 1, 0.03).
  Barrier->SetLocalScale(
      {dx > dz ? dx : kBarrierThickness, 1.0f, dz > dx ? dz : kBarrierThickness});
  Barrier->gameObject()->SetActive(true);
  for (size_t i = 0; i < LaserLines.size(); ++i) {
    LaserLines[i]->SetLine(trnStart[i]->position(), trnEnd[i]->position());
    LaserLines[i]->Line->SetEnabled(true);
  }
}

void DoorLaser::Hide() {
  Barrier->gameObject()->SetActive(false);
  for (const auto& line : LaserLines) line->Line->SetEnabled(false);
}

bool DoorLaser::IsWired() {
  // Checked once and remembered, so an error is reported a single time and references assigned
  // after the first call do not change the verdict.
  if (!wired_) {
    WiringCheck wiring(*this);
    wiring.Require(static_cast<bool>(Barrier), "no Barrier");
    wiring.Require(!trnStart.empty(), "no anchor pair in trnStart and trnEnd");
    // Show walks the three lists with one index, so unequal lengths would read past the end of the
    // shorter ones.
    wiring.Require(trnEnd.size() == trnStart.size() && LaserLines.size() == trnStart.size(),
                   "trnStart, trnEnd and LaserLines of different lengths");
    wiring.RequireAll(trnStart, "a missing anchor in trnStart");
    wiring.RequireAll(trnEnd, "a missing anchor in trnEnd");
    wiring.Require(std::all_of(LaserLines.begin(), LaserLines.end(),
                               [](const auto& line) { return line && line->Line; }),
                   "a beam without its Line");
    wired_ = wiring.Report();
  }
  return *wired_;
}
