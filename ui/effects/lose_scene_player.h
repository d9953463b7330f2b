// Plays the lose cut-scene behind the lose panel: created when the panel comes up (so it starts
// with the voting tableau), its emojis popping up, ejecting after a while, removed when the
// panel goes. Sits on the
// lose panel's object, which the panel's view activates and deactivates. The scene's template
// places it out of sight of the level's camera.
#pragma once

#include "engine/scene/template.h"
#include "ui/effects/lose_game_scene.h"

class LoseScenePlayer : public engine::Component {
 public:
  engine::Template* scene = nullptr;
  // Seconds from the start of the voting to the emojis popping up over the tableau
  float emojiSeconds = 0.4f;
  // Seconds of voting before the ejection
  float votingSeconds = 1.6f;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("scene", scene);
    v("emojiSeconds", emojiSeconds);
    v("votingSeconds", votingSeconds);
  }

 private:
  engine::Routine Play();

  engine::Ref<engine::GameObject> stage_;
};
