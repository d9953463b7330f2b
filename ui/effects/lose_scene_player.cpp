/*
 * Creates the stage when enabled and destroys it when disabled, while a coroutine times the emojis
 * and the ejection in between. The stage can go during a wait, so Play checks it after each one.
 */
#include "ui/effects/lose_scene_player.h"

#include <algorithm>

#include "engine/world.h"
#include "ui/effects/emoji.h"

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
  co_await engine::WaitForSeconds{emojiSeconds};
  if (!stage_) co_return;
  for (Emoji* emoji : stage_->GetComponentsInChildren<Emoji>(true)) emoji->Show(true);
  // votingSeconds includes the wait already made: 1.6 - 0.4 leaves 1.2 s. A shorter voting time
  // gives no further wait.
  co_await engine::WaitForSeconds{std::max(votingSeconds - emojiSeconds, 0.0f)};
  if (!stage_) co_return;
  if (auto* cutScene = stage_->GetComponent<LoseGameScene>()) cutScene->PlayEjecting();
}
