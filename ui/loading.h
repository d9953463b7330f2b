// The boot scene's loader: waits for the remote configuration, loads the game scene in the
// background with its activation held back, mirrors the progress, holds the full bar one second,
// then lets the game scene in and removes itself.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "services/remote_config/remote_config_fetched.h"

class Loading : public engine::Component {
 public:
  engine::Ref<engine::Text> txLoad;
  engine::Ref<engine::Slider> slider;

  void Awake() override;
  void OnFetchedComplete(Orvane::RemoteConfig::RemoteConfigFetched& e);
  // Shown as the nearest whole percent, halves to even
  void SetLoadProgress(float progress);

  template <class V>
  void Reflect(V& v) {
    v("txLoad", txLoad);
    v("slider", slider);
  }

 private:
  engine::Routine CoLoadMain();
  engine::Routine CoLoadScene(std::shared_ptr<engine::AsyncOperation> operation);

  bool isLoadComplete = false;
  int highestReported_ = -1;
};
