/*
 * Binds each configuration class to the string under which the registry knows it.
 */
#include "vocabulary/register_vocabulary_types.h"

#include "engine/scene/type_registry.h"
#include "vocabulary/character_configs.h"
#include "vocabulary/game_config.h"
#include "vocabulary/level_data.h"
#include "vocabulary/materials_config.h"
#include "vocabulary/sound_config.h"
#include "vocabulary/weapon_config.h"

// The strings are separate from the class names, so renaming a class need not change its content
// name.
void RegisterVocabularyTypes(engine::TypeRegistry& types) {
  types.Register<GameConfig>("GameConfig");
  types.Register<SoundConfig>("SoundConfig");
  types.Register<MaterialsConfig>("MaterialsConfig");
  types.Register<WeaponConfig>("WeaponConfig");
  types.Register<CrewmateConfig>("CrewmateConfig");
  types.Register<ImposterConfig>("ImposterConfig");
  types.Register<LevelData>("LevelData");
}
