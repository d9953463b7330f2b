/*
 * Ties the game's C++ types to the names by which content refers to them. One call hands the
 * registry to the core and ads registration functions first, then adds configuration assets,
 * services, interface, actors, mechanisms, weapons and death effects. A type's string is
 * independent of its C++ name, so renaming a class need not touch content, while changing a string
 * breaks the content that still uses the old one. A new type needs both its header above and its
 * own line in the function.
 */
#include "game/register_types.h"

#include "actors/chest_manager.h"
#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/death_effects/character_effect_die.h"
#include "actors/death_effects/charactor_ragdoll.h"
#include "actors/death_effects/die_bazooka.h"
#include "actors/death_effects/die_hammer.h"
#include "actors/death_effects/die_katana.h"
#include "actors/death_effects/die_knife.h"
#include "actors/death_effects/die_normal.h"
#include "actors/death_effects/die_shotgun.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/hideable.h"
#include "actors/imposter_handler.h"
#include "actors/level_controller.h"
#include "actors/pool_object.h"
#include "actors/range_weapon.h"
#include "actors/root_anim_crewmate.h"
#include "actors/root_anim_imposter.h"
#include "actors/weapon_item.h"
#include "core/register_core_types.h"
#include "engine/scene/type_registry.h"
#include "game/camera_follow.h"
#include "game/game_controller.h"
#include "game/sound_manager.h"
#include "mechanisms/door_button.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"
#include "mechanisms/finish_trigger.h"
#include "mechanisms/laser_line.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/lock_controller.h"
#include "mechanisms/may_quet_the.h"
#include "mechanisms/object_trigger_controller.h"
#include "mechanisms/open_door_trigger.h"
#include "mechanisms/path_finder.h"
#include "mechanisms/the_quet.h"
#include "mechanisms/trap_object.h"
#include "mechanisms/trap_trigger.h"
#include "mechanisms/trigger_object.h"
#include "sdk/ads/register_ads_sdk_types.h"
#include "services/ads/ad_manager.h"
#include "services/ads/applovin_settings.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_manager.h"
#include "services/services_config.h"
#include "services/tracking/facebook_manager.h"
#include "services/tracking/tracking_manager.h"
#include "ui/bar_coin.h"
#include "ui/bar_room.h"
#include "ui/debug/debug_panel_key.h"
#include "ui/debug/hack_game.h"
#include "ui/effects/effect_cues.h"
#include "ui/effects/effect_manager.h"
#include "ui/effects/emoji.h"
#include "ui/effects/lose_game_scene.h"
#include "ui/effects/lose_scene_player.h"
#include "ui/hand/drag_tutorial.h"
#include "ui/hand/hand_controller.h"
#include "ui/loading.h"
#include "ui/main_panel.h"
#include "ui/mkui.h"
#include "ui/motion_group.h"
#include "ui/motion_ui.h"
#include "ui/panel_completed.h"
#include "ui/panel_lose.h"
#include "ui/room_ui.h"
#include "ui/safe_area.h"
#include "ui/ui_game_play.h"
#include "ui/ui_manager.h"
#include "vocabulary/character_configs.h"
#include "vocabulary/game_config.h"
#include "vocabulary/level_data.h"
#include "vocabulary/materials_config.h"
#include "vocabulary/sound_config.h"
#include "vocabulary/weapon_config.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
  Orvane::Core::Runtime::RegisterCoreTypes(types);
  sdk::RegisterAdsSdkTypes(types);

  // Configuration types that components point to. SoundManager, for instance, reads its cues and
  // triggers from a SoundConfig, and GameManager takes its level templates from LevelData, logging
  // an error and loading nothing when that reference is empty.
  types.Register<GameConfig>("GameConfig");
  types.Register<SoundConfig>("SoundConfig");
  types.Register<MaterialsConfig>("MaterialsConfig");
  types.Register<WeaponConfig>("WeaponConfig");
  types.Register<CrewmateConfig>("CrewmateConfig");
  types.Register<ImposterConfig>("ImposterConfig");
  types.Register<LevelData>("LevelData");
  types.Register<PoolObject>("PoolObject");
  types.Register<ServicesConfig>("ServicesConfig");
  // The registered name leaves out the namespace. The same holds for the tracking, remote
  // configuration and ads types below, so two classes of the same short name in different
  // namespaces would need distinct strings here.
  types.Register<Orvane::RemoteConfig::RemoteConfigData>("RemoteConfigData");

  types.Register<Orvane::Tracking::TrackingManager>("TrackingManager");
  types.Register<Orvane::Tracking::FacebookManager>("FacebookManager");
  types.Register<Orvane::RemoteConfig::RemoteConfigManager>("RemoteConfigManager");
  types.Register<Loading>("Loading");

  // GameManager and GameController are separate types with separate work: the first builds level
  // instances and saves the profile, the second carries out level requests and tracks the
  // joystick. Their similar names make the strings easy to mix up.
  types.Register<GameManager>("GameManager");
  types.Register<GameController>("GameController");
  // SoundManager reaches GameController through its Instance() to decide on footsteps. Without an
  // instance of the controller the cues and music still play, but the footsteps stay silent.
  types.Register<SoundManager>("SoundManager");
  types.Register<UIManager>("UIManager");
  types.Register<MainPanel>("MainPanel");
  types.Register<PanelCompleted>("PanelCompleted");
  types.Register<PanelLose>("PanelLose");
  types.Register<UIGamePlay>("UIGamePlay");
  types.Register<BarRoom>("BarRoom");
  types.Register<BarCoin>("BarCoin");
  // GameManager::GetAllSafeArea looks up components of this type in the world to rebuild its list.
  types.Register<SafeArea>("SafeArea");
  types.Register<RoomUI>("RoomUI");
  types.Register<MKUI>("MKUI");
  types.Register<MotionUI>("MotionUI");
  types.Register<MotionGroup>("MotionGroup");
  types.Register<LoseGameScene>("LoseGameScene");
  types.Register<LoseScenePlayer>("LoseScenePlayer");
  types.Register<EffectManager>("EffectManager");
  types.Register<EffectCues>("EffectCues");
  types.Register<Emoji>("Emoji");
  types.Register<HandController>("HandController");
  types.Register<DragTutorial>("DragTutorial");
  types.Register<HackGame>("HackGame");
  types.Register<DebugPanelKey>("DebugPanelKey");
  types.Register<CameraFollow>("CameraFollow");
  // GameManager::LoadLevel expects this component on the root of each level template. An instance
  // without it there is destroyed and the load returns null.
  types.Register<LevelController>("LevelController");
  types.Register<CrowdController>("CrowdController");
  types.Register<CrewmateHandler>("CrewmateHandler");
  types.Register<RootAnimCrewmate>("RootAnimCrewmate");
  types.Register<ImposterHandler>("ImposterHandler");
  types.Register<RootAnimImposter>("RootAnimImposter");
  types.Register<FieldOfView>("FieldOfView");
  types.Register<Hideable>("Hideable");
  // The finish looks for a LevelController among its parents, so content has to place it inside
  // the level's hierarchy. Without one the ship never takes off.
  types.Register<FinishTrigger>("FinishTrigger");
  types.Register<TriggerObject>("TriggerObject");
  types.Register<LaserTrigger>("LaserTrigger");
  // A DoorLaser works only with its LaserLine beams, of which it needs exactly one per anchor
  // pair, so content that uses the gate depends on both names.
  types.Register<DoorLaser>("DoorLaser");
  types.Register<LaserLine>("LaserLine");
  types.Register<TrapTrigger>("TrapTrigger");
  types.Register<TrapObject>("TrapObject");
  types.Register<LockController>("LockController");
  types.Register<PathFinder>("PathFinder");
  // DoorTrigger and DoorSecurity are independent components, not variants of one another. The
  // first picks its mini-game by TypeDoor, the second always asks for the card swipe.
  types.Register<DoorTrigger>("DoorTrigger");
  types.Register<DoorSecurity>("DoorSecurity");
  // Both door types get their mini-games from the instance of this controller. Where none exists,
  // a crewmate walking into a door has no effect.
  types.Register<ObjectTriggerController>("ObjectTriggerController");
  types.Register<MayQuetThe>("MayQuetThe");
  types.Register<TheQuet>("TheQuet");
  types.Register<OpenDoorTrigger>("OpenDoorTrigger");
  // DoorButton reflects its completed flag and its two positions but not its callback, so content
  // can place a button while the panel must connect it at run time.
  types.Register<DoorButton>("DoorButton");
  types.Register<WeaponItem>("WeaponItem");
  types.Register<RangeWeapon>("RangeWeapon");
  types.Register<CharacterEffectDie>("CharacterEffectDie");
  types.Register<DieNormal>("DieNormal");
  types.Register<DieHammer>("DieHammer");
  types.Register<DieBazooka>("DieBazooka");
  types.Register<DieKatana>("DieKatana");
  types.Register<DieKnife>("DieKnife");
  types.Register<DieShotgun>("DieShotgun");
  // The spelling follows the class name. Correcting this string alone would cut off content that
  // refers to the type by it.
  types.Register<CharactorRagdoll>("CharactorRagdoll");
  types.Register<ChestManager>("ChestManager");
  types.Register<Orvane::Ads::AdManager>("AdManager");
  types.Register<Orvane::Ads::ApplovinSettings>("ApplovinSettings");
}
