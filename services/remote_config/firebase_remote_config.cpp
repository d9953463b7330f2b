/*
 * Drives the remote-configuration SDK through one chain of asynchronous steps: dependency check,
 * in-app defaults, fetch, activation. Each step starts the next, and every ending reports to the
 * manager, through OnNoFetch when no fetch was made and OnRemoteConfigFetched after one, whatever
 * its result. The value getters ask the SDK afresh on each call and fall back to zero, empty or
 * false when the world has none.
 */
#include "services/remote_config/firebase_remote_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/world.h"
#include "sdk/services.h"
#include "services/remote_config/remote_config_manager.h"

namespace Orvane::RemoteConfig {
namespace {

using namespace sdk::remote_config;

// Whether a read of the parameter takes its fetched text: one that does not read as the
// parameter's type leaves the default in use
bool ReadsFetchedText(const ConfigValue& value, RemoteConfigType type) {
  // In-app defaults and absent parameters stop here, as only text from the service counts.
  if (value.Source() != ValueSource::RemoteValue) return false;
  switch (type) {
    case RemoteConfigType::BOOL:
      return ParseBoolean(value.StringValue()).has_value();
    case RemoteConfigType::INT:
      // A fetched "12" counts for an INT entry, while "abc" does not.
      return ParseLong(value.StringValue()).has_value();
    case RemoteConfigType::STRING:
      return true;
  }
  return false;
}

}  // namespace

// The manager is held twice: the reference is used for calls, and owner_ tells whether the manager
// still exists.
FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigManager& _remoteConfigManager)
    : remoteConfigManager(_remoteConfigManager), owner_(&_remoteConfigManager) {}

sdk::remote_config::RemoteConfig* FirebaseRemoteConfig::Sdk() const {
  sdk::Services* services = sdk::Services::Of(remoteConfigManager.world());
  return services ? &services->remoteConfig() : nullptr;
}

void FirebaseRemoteConfig::Init() {
  // The callback may run after this adapter is gone. alive_ is released with the adapter, so the
  // weak pointer no longer locks and the late result is dropped.
  std::weak_ptr<bool> alive = alive_;
  auto completed = [this, alive](DependencyStatus status) {
    if (Alive(alive)) OnDependenciesChecked(status);
  };
  if (auto* service = Sdk()) {
    service->CheckAndFixDependenciesAsync(completed);
  } else {
    // A program without the SDK answers as one without a service address would, a frame later
    remoteConfigManager.world().Post(
        [completed] { completed(DependencyStatus::UnavailableMissing); });
  }
}

void FirebaseRemoteConfig::OnDependenciesChecked(DependencyStatus status) {
  dependencyStatus = status;
  if (status != DependencyStatus::Available) {
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       std::string(ToString(status)));
    // The manager must still hear of the failure, since no later step will run to report to it.
    remoteConfigManager.OnNoFetch();
    return;
  }
  InitializeFirebase();
}

void FirebaseRemoteConfig::InitializeFirebase() {
  std::map<std::string, std::string> defaults;
  for (const RemoteConfigEntry& entry : remoteConfigManager.remoteConfigData->RemoteConfigList) {
    // A key listed twice keeps its last default: "1" followed by "2" registers "2".
    defaults[entry.key] = entry.defaultValue;
  }
  // Not checked for null, because only an Available status leads here and the path without an SDK
  // reports UnavailableMissing.
  auto* service = Sdk();
  service->SetConfigSettings(ConfigSettings{});
  service->SetDefaults(std::move(defaults));
  engine::Log::Info("RemoteConfig configured and ready!");
  isFirebaseInitialized = true;
  if (!remoteConfigManager.isRemoteConfig) {
    remoteConfigManager.OnNoFetch();
    return;
  }
  GetRemoteConfig();
}

void FirebaseRemoteConfig::GetRemoteConfig() {
  std::weak_ptr<bool> alive = alive_;
  // The zero is the accepted age of cached values, so the fetch asks the service instead of
  // reusing earlier results.
  Sdk()->FetchAsync(std::chrono::seconds(0), [this, alive](TaskState task) {
    if (Alive(alive)) FetchComplete(task);
  });
}

// The task's state only chooses the log line; the outcome is taken from the SDK's LastFetchStatus
// below.
void FirebaseRemoteConfig::FetchComplete(TaskState task) {
  if (task == TaskState::Cancelled) {
    engine::Log::Info("Fetch canceled.");
  } else if (task == TaskState::Faulted) {
    engine::Log::Info("Fetch encountered an error.");
  } else {
    engine::Log::Info("Fetch completed successfully!");
  }
  auto* service = Sdk();
  const ConfigInfo info = service->Info();
  // Both flags are cleared first, so that a failed or pending fetch leaves them false when the
  // manager is notified.
  remoteConfigManager.IsFetchedSuccess = false;
  remoteConfigManager.usesFetchedValues = false;
  switch (info.LastFetchStatus) {
    case FetchStatus::Success: {
      // Must precede the GetValue calls below, since fetched values come into use only once
      // activated.
      service->ActivateFetched();
      engine::Log::Info(fmt::format("Remote data loaded and ready (last fetch time {0}).",
                                    FormatTime(info.FetchTime)));
      remoteConfigManager.IsFetchedSuccess = true;
      const auto& entries = remoteConfigManager.remoteConfigData->RemoteConfigList;
      // One usable entry is enough: a BOOL fetched as "true" beside an INT fetched as "abc" gives
      // true. With an empty list it stays false although the fetch succeeded.
      remoteConfigManager.usesFetchedValues =
          std::any_of(entries.begin(), entries.end(), [service](const RemoteConfigEntry& entry) {
            return ReadsFetchedText(service->GetValue(entry.key), entry.type);
          });
      break;
    }
    case FetchStatus::Failure:
      if (info.LastFetchFailureReason == FetchFailureReason::Error) {
        engine::Log::Info("Fetch failed for unknown reason");
      } else if (info.LastFetchFailureReason == FetchFailureReason::Throttled) {
        engine::Log::Info("Fetch throttled until " + FormatTime(info.ThrottledEndTime));
      }
      break;
    case FetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
  }
  remoteConfigManager.OnRemoteConfigFetched();
}

// A service value of 4294967301, which is 2^32 + 5, reads as 5.
int32_t FirebaseRemoteConfig::GetIntValue(const std::string& key) {
  auto* service = Sdk();
  // The service's 64-bit integer narrowed to its low 32 bits
  return service ? static_cast<int32_t>(service->GetValue(key).LongValue()) : 0;
}

std::string FirebaseRemoteConfig::GetStringValue(const std::string& key) {
  auto* service = Sdk();
  return service ? service->GetValue(key).StringValue() : std::string();
}

bool FirebaseRemoteConfig::GetBoolValue(const std::string& key) {
  auto* service = Sdk();
  return service && service->GetValue(key).BooleanValue();
}

}  // namespace Orvane::RemoteConfig
