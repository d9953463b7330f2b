// Holds the remote parameters' current values, starts the one fetch of the run through its
// adapter, reports every fetched value to analytics, and raises RemoteConfigFetched once the
// values are in the table, also when no fetch was made.
#pragma once

#include <memory>
#include <string>

#include "core/singleton/singleton.h"
#include "services/remote_config/i_remote_config.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_fetched.h"

namespace Orvane::RemoteConfig {

class RemoteConfigManager
    : public Orvane::Core::Runtime::Singleton::Singleton<RemoteConfigManager> {
 public:
  static constexpr Orvane::Core::Runtime::Singleton::SingletonAttribute kSingletonAttribute{
      "FirebaseManager", true};

  bool isRemoteConfig = false;
  // True when values are not fetched at all, or the last fetch activated fresh ones
  bool IsFetchedSuccess = false;
  // True when a value of the last fetch is read for at least one parameter: a fetched text that
  // does not read as its parameter's type leaves the default in use
  bool usesFetchedValues = false;
  RemoteConfigData* remoteConfigData = nullptr;

  int ExecutionOrder() const override { return -4999; }

  int32_t GetInt(const std::string& remoteParam, int32_t defaultValue);
  bool GetBool(const std::string& remoteParam);
  std::string GetString(const std::string& remoteParam);

  // From the adapter: a fetch completed, whatever its outcome
  void OnRemoteConfigFetched();
  // From the adapter: no fetch is made this run (no service, or fetching is off); the table
  // keeps the defaults
  void OnNoFetch();

  IRemoteConfig* module() const { return remoteConfigModule.get(); }

  template <class V>
  void Reflect(V& v) {
    v("isRemoteConfig", isRemoteConfig);
    v("remoteConfigData", remoteConfigData);
  }

 protected:
  void Init() override;

 private:
  bool GetAndTrackBool(const std::string& remoteParam);
  int32_t GetAndTrackInt(const std::string& remoteParam);
  std::string GetAndTrackString(const std::string& remoteParam);
  void Raise();
  // Null when the key is missing or holds another type
  template <class T>
  const T* Find(const std::string& remoteParam) const;

  RemoteConfigFetched _remoteConfigFetchedEvent;
  std::unique_ptr<IRemoteConfig> remoteConfigModule;
  // Stands in when the template names no asset
  RemoteConfigData emptyData_;
};

}  // namespace Orvane::RemoteConfig
