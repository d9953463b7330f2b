/*
 * Each GetBonus call draws afresh: with PercentGold 0.3, 0.2 gives Gold and 0.7 gives Hammer.
 */
#include "vocabulary/game_config.h"

#include "engine/scene/random.h"

TypeBonus GameConfig::GetBonus() const {
  float r = engine::Random::Value();
  return r <= PercentGold ? TypeBonus::Gold : TypeBonus::Hammer;
}
