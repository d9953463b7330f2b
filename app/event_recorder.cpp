/*
 * Forwards notifications from two sources, the world's message broker and the global EventManager,
 * to one event log as named entries. The constructor subscribes to both and the destructor undoes
 * both, because the handlers hold a pointer to this recorder. The log is held by reference, so the
 * world must outlive the recorder.
 */
#include "app/event_recorder.h"

#include "core/events/event_manager.h"
#include "engine/scene/object_world.h"
#include "vocabulary/game_enums.h"

namespace app {

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

EventRecorder::EventRecorder(engine::ObjectWorld& world) : log_(world.events()) {
  auto& broker = world.messages();
  subscriptions_.push_back(broker.Subscribe<StateScene>([this](const StateScene& state) {
    // Values besides these two are still logged, as "other", so no state message goes unrecorded.
    log_.Emit("state_scene", {{"value", state == StateScene::Main       ? "Main"
                                        : state == StateScene::GamePlay ? "GamePlay"
                                                                        : "other"}});
  }));
  subscriptions_.push_back(broker.Subscribe<TypeGamePlay>([this](const TypeGamePlay& mode) {
    log_.Emit("gameplay_mode", {{"value", mode == TypeGamePlay::Level    ? "Level"
                                          : mode == TypeGamePlay::Object ? "Object"
                                                                         : "other"}});
  }));
  EventManager::Instance().AddListener(
      EventDelegate<ChangeGold>(this, &EventRecorder::OnChangeGold));
  EventManager::Instance().AddListener(
      EventDelegate<ChangeLevel>(this, &EventRecorder::OnChangeLevel));
}

EventRecorder::~EventRecorder() {
  for (auto& subscription : subscriptions_) subscription.Dispose();
  // The EventManager is reached through a global instance, not owned here. Each delegate is built
  // from the same object and method as the one added, to name the listener to remove.
  EventManager::Instance().RemoveListener(
      EventDelegate<ChangeGold>(this, &EventRecorder::OnChangeGold));
  EventManager::Instance().RemoveListener(
      EventDelegate<ChangeLevel>(this, &EventRecorder::OnChangeLevel));
}

void EventRecorder::OnChangeGold(ChangeGold& event) {
  log_.Emit("gold_changed", {{"gold", event.Gold}});
}

void EventRecorder::OnChangeLevel(ChangeLevel& event) {
  log_.Emit("level_changed", {{"level", event.Level}});
}

}  // namespace app
