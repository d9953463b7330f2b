#include "game/register_types.h"

#include "actors/level_controller.h"
#include "core/register_core_types.h"
#include "engine/type_registry.h"
#include "game/character_configs.h"
#include "game/game_config.h"
#include "game/game_controller.h"
#include "game/game_manager.h"
#include "game/level_data.h"
#include "game/materials_config.h"
#include "game/weapon_config.h"
#include "ui/main_panel.h"
#include "ui/ui_manager.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
  Orvane::Core::Runtime::RegisterCoreTypes(types);

  types.Register<GameConfig>("GameConfig");
  types.Register<MaterialsConfig>("MaterialsConfig");
  types.Register<WeaponConfig>("WeaponConfig");
  types.Register<CrewmateConfig>("CrewmateConfig");
  types.Register<ImposterConfig>("ImposterConfig");
  types.Register<LevelData>("LevelData");

  types.Register<GameManager>("GameManager");
  types.Register<GameController>("GameController");
  types.Register<UIManager>("UIManager");
  types.Register<MainPanel>("MainPanel");
  types.Register<LevelController>("LevelController");
}
