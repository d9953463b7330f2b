#include "ui/effects/lose_scene_player.h"

#include "engine/world.h"

void LoseScenePlayer::OnEnable() {
  if (!scene || stage_) return;
  stage_ = world().Instantiate(*scene);
  if (!stage_) return;
  StartCoroutine(Play());
}

void LoseScenePlayer::OnDisable() {
  if (stage_) world().Destroy(stage_.get());
  stage_ = nullptr;
}

engine::Routine LoseScenePlayer::Play() {
  co_await engine::WaitForSeconds{votingSeconds};
  if (!stage_) co_return;
  if (auto* cutScene = stage_->GetComponent<LoseGameScene>()) cutScene->PlayEjecting();
}
