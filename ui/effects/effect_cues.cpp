#include "ui/effects/effect_cues.h"

#include "game/game_enums.h"

void EffectCues::Start() {
  engine::Ref<EffectCues> self(this);
  subscription_ = engine::MessageBroker::Default().Subscribe<StateScene>([self](const StateScene& state) {
    if (!self || !self->effects) return;
    if (state == StateScene::GamePlay) self->effects->PlayEffLevel();
    if (state == StateScene::Main) self->effects->StopEff();
  });
}

void EffectCues::OnDestroy() {
  subscription_.Dispose();
}
