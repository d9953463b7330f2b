#include "actors/root_anim.h"

#include "engine/game_object.h"
#include "engine/log.h"

void RootAnim::OnHit(engine::Transform& source) {
  engine::Log::Info(source.gameObject()->name());
}
