// The adapter over the remote-configuration SDK: dependency check, in-app defaults, the one
// fetch of the run and its outcome, and reads of the values the service holds.
#pragma once

#include <memory>

#include "engine/scene/object.h"
#include "sdk/remote_config/remote_config.h"
#include "services/remote_config/i_remote_config.h"

namespace Orvane::RemoteConfig {

class RemoteConfigManager;

class FirebaseRemoteConfig : public IRemoteConfig {
 public:
  explicit FirebaseRemoteConfig(RemoteConfigManager& _remoteConfigManager);

  void Init() override;
  int32_t GetIntValue(const std::string& key) override;
  std::string GetStringValue(const std::string& key) override;
  bool GetBoolValue(const std::string& key) override;

  sdk::remote_config::DependencyStatus dependencyStatus =
      sdk::remote_config::DependencyStatus::UnavailableOther;
  bool isFirebaseInitialized = false;

 private:
  void OnDependenciesChecked(sdk::remote_config::DependencyStatus status);
  void InitializeFirebase();
  void GetRemoteConfig();
  void FetchComplete(sdk::remote_config::TaskState task);
  // The SDK of the manager's world; null when the program made none
  sdk::remote_config::RemoteConfig* Sdk() const;

  // True while this adapter and its manager live; the SDK outlives a destroyed manager
  bool Alive(const std::weak_ptr<bool>& alive) const { return alive.lock() && owner_; }

  RemoteConfigManager& remoteConfigManager;
  engine::Ref<RemoteConfigManager> owner_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Orvane::RemoteConfig
