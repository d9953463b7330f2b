/*
 * Plays the level-start effect from Start when a manager is wired.
 */
#include "ui/effects/effect_cues.h"

void EffectCues::Start() {
  if (effects) effects->PlayEffLevel();
}
