// One call for a killed character: the pooled death effect of a kind at the victim's place, in
// the victim's colours.
#pragma once

#include "actors/base_character.h"
#include "actors/death_effects/character_effect_die.h"
#include "vocabulary/game_enums.h"

// Null, with the error logged, when the game has no PoolObject or the effect cannot be made;
// without a MaterialsConfig the effect keeps its model's colours
CharacterEffectDie* SpawnDeathEffect(Weapon kind, const BaseCharacter& victim);
