/*
 * Switches between a voting root and an ejection root, with at most one of the two active, and
 * reports progress as "cutscene" events. Awake records where the ejected imposter stands before
 * the scene moves it, and both PlayEjecting and ResetHome put it back there.
 */
#include "ui/effects/lose_game_scene.h"

#include "engine/anim/transform_tweens.h"
#include "engine/world.h"

void LoseGameScene::Awake() {
  if (ejectImposterAnim) ejectStartPos = ejectImposterAnim->transform().position();
  PlayVoting();
}

void LoseGameScene::PlayVoting() {
  SetActive(ejectGo, false);
  SetActive(votingGo, true);
  for (size_t i = 0; i < votingCrewAnims.size(); ++i) {
    // Neighbours differ: crew 0, 2 and 4 play the first clip, 1 and 3 the second.
    if (votingCrewAnims[i])
      votingCrewAnims[i]->Play(i % 2 == 0 ? "Emo_Hoang_loan" : "Emo_Tuc_Gian");
  }
  if (imposterAnim) imposterAnim->Play("Emo_So_Hai");
  Report("voting");
}

void LoseGameScene::PlayEjecting() {
  SetActive(votingGo, false);
  SetActive(ejectGo, true);
  Report("ejecting");
  // Without an imposter the ejection root is still shown, but "done" is not reported.
  if (!ejectImposterAnim) return;
  engine::Transform& imposter = ejectImposterAnim->transform();
  auto& tweens = world().tweens();
  // A second ejection starts over rather than racing the first along the path
  tweens.Kill(&imposter);
  PutImposterBack();
  // The callback runs only when the path ends, so it checks through this reference that the scene
  // still exists.
  engine::Ref<LoseGameScene> self(this);
  engine::DOLocalPath(tweens, imposter, paths, ejectDuration,
                      {engine::PathType::Linear, engine::PathMode::Full3D, 10})
      .OnComplete([self] {
        if (self) self->Report("done");
      });
  ejectImposterAnim->Play("Ejected");
}

void LoseGameScene::PlayBossScene() {
  SetActive(votingGo, false);
  SetActive(ejectGo, false);
}

void LoseGameScene::ResetHome() {
  SetActive(votingGo, false);
  SetActive(ejectGo, false);
  PutImposterBack();
}

void LoseGameScene::SetActive(const engine::Ref<engine::GameObject>& root, bool active) {
  if (root) root->SetActive(active);
}

void LoseGameScene::PutImposterBack() {
  if (ejectImposterAnim) ejectImposterAnim->transform().SetPosition(ejectStartPos);
}

void LoseGameScene::Report(std::string_view state) {
  world().events().Emit("cutscene", {{"name", "lose"}, {"state", std::string(state)}});
}
