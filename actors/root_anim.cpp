/*
 * Logs the name of the object that a hit event passes.
 */
#include "actors/root_anim.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"

void RootAnim::OnHit(engine::Transform& source) {
  engine::Log::Info(source.gameObject()->name());
}
