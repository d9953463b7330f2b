/*
 * Switches the scene between level play and a mini-game. Open checks the parts, freezes the crowd
 * and stores the door's callback, then the reader or the panel is initialised. The mini-game ends
 * by calling Completed, which lifts the freeze and runs the callback. openKind_ is non-empty only
 * from Open until Completed or CloseForNewLevel, and tells both whether a mini-game is open.
 */
#include "mechanisms/object_trigger_controller.h"

#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "mechanisms/may_quet_the.h"
#include "mechanisms/open_door_trigger.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/level_messages.h"

void ObjectTriggerController::Init() {
  if (Camera) Camera->gameObject().SetActive(false);
  // The handler runs long after this call, so it holds a Ref it can test instead of a bare this.
  engine::Ref<ObjectTriggerController> self(this);
  sceneState_ = world().messages().Subscribe<StateScene>([self](const StateScene& state) {
    if (self && state == StateScene::Main) self->CloseForNewLevel();
  });
}

void ObjectTriggerController::OnDestroy() {
  sceneState_.Dispose();
}

bool ObjectTriggerController::Open(std::function<void()> callback, const std::string& kind,
                                   bool needsReader) {
  // Checked before anything changes, so a refused opening leaves the crowd unfrozen and the
  // earlier callback in place. Only the part this mini-game uses is demanded: the button panel
  // opens without a MayQuetThe.
  const char* missing = !Camera                            ? "Camera"
                        : needsReader && !MayQuetThe       ? "MayQuetThe"
                        : !needsReader && !OpenDoorTrigger ? "OpenDoorTrigger"
                                                           : nullptr;
  if (missing) {
    engine::Log::Error(engine::Describe(*this) + ": has no " + missing + "; the " + kind +
                       " mini-game cannot open");
    return false;
  }
  world().messages().Publish(TypeGamePlay::Object);
  ChangeStateJoystick(false);
  Callback = std::move(callback);
  Camera->gameObject().SetActive(true);
  openKind_ = kind;
  world().events().Emit("minigame_opened", {{"kind", kind}});
  return true;
}

void ObjectTriggerController::HienThiQuetThe(std::function<void()> callback) {
  if (!Open(std::move(callback), "swipe", true)) return;
  MayQuetThe->Init();
}

void ObjectTriggerController::HienThiMoKhoaCua(std::function<void()> callback) {
  if (!Open(std::move(callback), "buttons", false)) return;
  if (MayQuetThe) MayQuetThe->gameObject().SetActive(false);
  // Must come after Open: a panel with no button left to press calls Completed from inside Init,
  // which needs Callback and openKind_ already set.
  OpenDoorTrigger->Init();
}

void ObjectTriggerController::Completed() {
  world().messages().Publish(TypeGamePlay::Level);
  ChangeStateJoystick(true);
  if (Camera) Camera->gameObject().SetActive(false);
  if (OpenDoorTrigger) OpenDoorTrigger->gameObject().SetActive(false);
  if (MayQuetThe) MayQuetThe->gameObject().SetActive(false);
  // A completion with no mini-game open reports nothing but still runs the callback below.
  if (!openKind_.empty()) world().events().Emit("minigame_solved", {{"kind", openKind_}});
  openKind_.clear();
  // Kept: a later completion calls the same door again, which is then already open
  if (Callback) Callback();
}

// Passing false disables the stick and publishes CrowdFreeze{true}. The message goes out even when
// no joystick is found.
void ObjectTriggerController::ChangeStateJoystick(bool enable) {
  joystick = engine::VirtualJoystick::GetJoystick(world(), kJoystickName);
  if (joystick) joystick->SetEnabled(enable);
  world().messages().Publish(CrowdFreeze{!enable});
}

void ObjectTriggerController::CloseForNewLevel() {
  if (openKind_.empty()) return;
  openKind_.clear();
  // Dropped without being run, so a later Completed cannot reach the old level's door.
  Callback = nullptr;
  if (Camera) Camera->gameObject().SetActive(false);
  if (OpenDoorTrigger) OpenDoorTrigger->gameObject().SetActive(false);
  if (MayQuetThe) MayQuetThe->gameObject().SetActive(false);
}
