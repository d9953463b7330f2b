/*
 * Animates a beam's texture with an endless coroutine launched from Start, while SetLine moves the
 * beam's two ends independently of it.
 */
#include "mechanisms/laser_line.h"

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

void LaserLine::Start() {
  if (!Line) {
    engine::Log::Error(engine::Describe(*this) + ": has no Line");
    return;
  }
  StartCoroutine(AnimateTexture());
}

void LaserLine::SetLine(glm::vec3 start, glm::vec3 end) {
  if (!Line) return;
  Line->SetPosition(0, start);
  Line->SetPosition(1, end);
}

engine::Routine LaserLine::AnimateTexture() {
  // The first row is drawn from 0 to 3; the strip's last row only comes round later
  int row = world().random().Range(0, kRows - 1);
  glm::vec2 offset{0.0f, 0.0f};
  while (true) {
    co_await engine::WaitForSeconds{kStep};
    // Line can vanish during the wait, so it is tested again after each one; without it the
    // routine ends.
    if (!Line) co_return;
    // Row 3 gives an offset of 0.6 and row 4 gives 0.8, after which the wrap below returns to 0.
    offset.y = static_cast<float>(row) * kRowHeight;
    Line->OwnMaterial(world().resources()).textureOffset = offset;
    row = (row + 1) % kRows;
  }
}
