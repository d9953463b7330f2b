/*
 * Loads the main scene once the remote configuration arrives and shows how far it has come. Two
 * coroutines share one load operation: CoLoadMain polls it at each frame's end, and CoLoadScene
 * holds the full bar before allowing activation. isLoadComplete keeps the second from being
 * started twice.
 */
#include "ui/loading.h"

#include <fmt/format.h>

#include <cmath>

#include "core/events/event_manager.h"
#include "engine/world.h"
#include "vocabulary/collision_tags.h"

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;
using Orvane::RemoteConfig::RemoteConfigFetched;

void Loading::Awake() {
  EventManager::Instance().AddListener(
      EventDelegate<RemoteConfigFetched>(this, &Loading::OnFetchedComplete));
}

void Loading::OnFetchedComplete(RemoteConfigFetched&) {
  // The coroutine first waits for the frame's end, so the zero below is set before any real
  // progress.
  StartCoroutine(CoLoadMain());
  SetLoadProgress(0.0f);
}

// Takes a share from 0 to 1: 0.125 becomes 12.5 and shows as 12%. The slider gets the unrounded
// value.
void Loading::SetLoadProgress(float progress) {
  // nearbyint rounds halves to the even neighbour under the default rounding mode
  const int percent = static_cast<int>(std::nearbyint(progress * 100.0f));
  if (txLoad) txLoad->text = fmt::format("{0}%", percent);
  if (slider) slider->SetValue(progress);
  // The bar may step back from the full 100% to the operation's 90% within a frame; the log
  // reports only progress made
  if (percent > highestReported_) {
    highestReported_ = percent;
    world().events().Emit("boot_progress", {{"percent", percent}});
  }
}

engine::Routine Loading::CoLoadMain() {
  co_await engine::WaitForEndOfFrame{};
  auto operation =
      world().scenes().LoadSceneAsync(SceneIndex::Main, engine::LoadSceneMode::Additive);
  // Held back so that the scene cannot come in before the full bar has been shown.
  operation->allowSceneActivation = false;
  SetLoadProgress(operation->progress());
  for (;;) {
    if (operation->isDone()) {
      EventManager::Instance().RemoveListener(
          EventDelegate<RemoteConfigFetched>(this, &Loading::OnFetchedComplete));
      co_return;
    }
    SetLoadProgress(operation->progress());
    if (operation->progress() >= 0.9f) {
      SetLoadProgress(1.0f);
      // The loop passes here each frame during the one-second hold; the flag, set first thing in
      // CoLoadScene, prevents further starts.
      if (!isLoadComplete) StartCoroutine(CoLoadScene(operation));
    }
    co_await engine::WaitForEndOfFrame{};
  }
}

// The shared pointer is taken by value, which keeps the operation alive across the wait.
engine::Routine Loading::CoLoadScene(std::shared_ptr<engine::AsyncOperation> operation) {
  isLoadComplete = true;
  co_await engine::WaitForSeconds{1.0};
  operation->allowSceneActivation = true;
  world().Destroy(&gameObject());
}
