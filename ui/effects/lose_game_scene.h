// The lose cut-scene: a voting tableau (the crew panicking and angry around a scared imposter),
// then an ejection shot in which an imposter is thrown out along a path into space. It starts
// voting on its own when created; scene wiring calls the rest.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"

class LoseGameScene : public engine::Component {
 public:
  engine::Ref<engine::GameObject> votingGo;
  std::vector<engine::Ref<engine::Animator>> votingCrewAnims;
  engine::Ref<engine::Animator> imposterAnim;
  engine::Ref<engine::GameObject> ejectGo;
  engine::Ref<engine::Animator> ejectImposterAnim;
  // Waypoints in the ejected imposter's parent space
  std::vector<glm::vec3> paths;
  float ejectDuration = 3.0f;

  void Awake() override;
  void PlayVoting();
  void PlayEjecting();
  void PlayBossScene();
  void ResetHome();

  template <class V>
  void Reflect(V& v) {
    v("votingGo", votingGo);
    v("votingCrewAnims", votingCrewAnims);
    v("imposterAnim", imposterAnim);
    v("ejectGo", ejectGo);
    v("ejectImposterAnim", ejectImposterAnim);
    v("paths", paths);
    v("ejectDuration", ejectDuration);
    v.Message("PlayVoting", &LoseGameScene::PlayVoting);
    v.Message("PlayEjecting", &LoseGameScene::PlayEjecting);
    v.Message("PlayBossScene", &LoseGameScene::PlayBossScene);
    v.Message("ResetHome", &LoseGameScene::ResetHome);
  }

 private:
  void SetActive(const engine::Ref<engine::GameObject>& root, bool active);
  void PutImposterBack();
  void Report(std::string_view state);

  glm::vec3 ejectStartPos{0.0f};
};
