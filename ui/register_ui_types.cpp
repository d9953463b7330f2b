/*
 * Enters the UI component classes in the engine's type registry, pairing each with a string equal
 * to its class name. The template call takes the class itself, so each class needs its header
 * included above.
 */
#include "ui/register_ui_types.h"

#include "engine/scene/type_registry.h"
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

// The names are plain literals, not derived from the classes: renaming a class leaves its
// registered name as it was, while changing a literal cuts off content that still uses the old
// one. A new UI component needs both an include and a line here.
void RegisterUiTypes(engine::TypeRegistry& types) {
  types.Register<Loading>("Loading");
  types.Register<UIManager>("UIManager");
  types.Register<MainPanel>("MainPanel");
  types.Register<PanelCompleted>("PanelCompleted");
  types.Register<PanelLose>("PanelLose");
  types.Register<UIGamePlay>("UIGamePlay");
  types.Register<BarRoom>("BarRoom");
  types.Register<BarCoin>("BarCoin");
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
}
