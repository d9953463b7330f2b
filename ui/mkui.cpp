/*
 * Toggles the frame on Space and fits its width to the reference's height.
 */
#include "ui/mkui.h"

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

void MKUI::Update() {
  if (!isShow || !mk || !world().keyboard().GetKeyDown(engine::Key::Space)) return;
  engine::GameObject& frame = mk->gameObject();
  frame.SetActive(!frame.activeSelf());
}

void MKUI::OnChangeShow() {
  if (!mk) return;
  mk->gameObject().SetActive(isShow);
  if (!tr) return;
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(Hiegth > 0.0f)) {
    engine::Log::Warning(engine::Describe(*this) +
                         ": Hiegth must be above 0 to size the frame; the size is kept");
    return;
  }
  const float height = tr->rect().height;
  // With 1080 by 1920, a reference 960 high gives a frame of 540 by 960.
  const glm::vec2 wanted(height * With / Hiegth, height);
  // The anchors' share of the size stays; the size delta makes up the rest
  const engine::Rect current = mk->rect();
  // If the frame is 800 wide with a delta of 100, the anchors supply 700, so a wanted 540 needs
  // -160.
  mk->sizeDelta = wanted - (glm::vec2(current.width, current.height) - mk->sizeDelta);
}
