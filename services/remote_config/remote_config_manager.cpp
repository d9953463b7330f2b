/*
 * Fills a table of parameter values, answers typed lookups from it and announces when it is ready.
 * Init sets the defaults and then starts the adapter, which calls back into OnRemoteConfigFetched
 * or OnNoFetch; both end in Raise. A fetched value passes through a GetAndTrack method into the
 * entry list and the dictionary. GetInt, GetBool and GetString read the dictionary alone.
 */
#include "services/remote_config/remote_config_manager.h"

#include <fmt/format.h>

#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"
#include "services/remote_config/firebase_remote_config.h"
#include "services/tracking/tracking_manager.h"

namespace Orvane::RemoteConfig {

using Orvane::Tracking::TrackingManager;

void RemoteConfigManager::Init() {
  TrackingManager::TrackUserProperty("is_developer", "false");
  remoteConfigModule = std::make_unique<FirebaseRemoteConfig>(*this);
  if (!remoteConfigData) {
    engine::Log::Error(engine::Describe(*this) +
                       ": has no remoteConfigData; the remote configuration stays empty");
    // Points at a member, so the code after Init can use the pointer unchecked and nothing has to
    // be freed.
    remoteConfigData = &emptyData_;
  }
  remoteConfigData->SetDefaultValue();
  // Set before the module starts, because Raise reports this flag and is reached through the
  // module's callbacks.
  IsFetchedSuccess = !isRemoteConfig;
  remoteConfigModule->Init();
}

void RemoteConfigManager::OnRemoteConfigFetched() {
  for (RemoteConfigEntry& entry : remoteConfigData->RemoteConfigList) {
    // The entry's type decides which type the dictionary holds, and a lookup must ask for the same
    // one: an INT entry holding 5 is found by GetInt, while GetBool logs an error and returns
    // false.
    switch (entry.type) {
      case RemoteConfigType::BOOL:
        entry.SetValue(GetAndTrackBool(entry.key));
        remoteConfigData->RemoteConfigDict[entry.key] = GetAndTrackBool(entry.key);
        break;
      case RemoteConfigType::INT:
        entry.SetValue(GetAndTrackInt(entry.key));
        remoteConfigData->RemoteConfigDict[entry.key] = GetAndTrackInt(entry.key);
        break;
      case RemoteConfigType::STRING:
        // The view points into a temporary string that lives until this statement ends, so it is
        // valid only during SetValue.
        entry.SetValue(std::string_view(GetAndTrackString(entry.key)));
        remoteConfigData->RemoteConfigDict[entry.key] = GetAndTrackString(entry.key);
        break;
    }
  }
  Raise();
}

void RemoteConfigManager::OnNoFetch() {
  Raise();
}

void RemoteConfigManager::Raise() {
  world().events().Emit(
      "remote_config_fetched",
      {{"success", IsFetchedSuccess}, {"source", usesFetchedValues ? "remote" : "defaults"}});
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Raise(_remoteConfigFetchedEvent);
}

bool RemoteConfigManager::GetAndTrackBool(const std::string& remoteParam) {
  const bool value = remoteConfigModule->GetBoolValue(remoteParam);
  // fmt itself would print a bool in lower case; here a true show_ads gives the event name
  // show_ads_True.
  const char* text = value ? "True" : "False";
  TrackingManager::TrackEvent(fmt::format("{0}_{1}", remoteParam, text));
  engine::Log::Info(fmt::format("<color=cyan>{0} = {1}</color>", remoteParam, text));
  return value;
}

int32_t RemoteConfigManager::GetAndTrackInt(const std::string& remoteParam) {
  const int32_t value = remoteConfigModule->GetIntValue(remoteParam);
  TrackingManager::TrackEvent(fmt::format("{0}_{1}", remoteParam, value));
  engine::Log::Info(fmt::format("<color=cyan>{0} = {1}</color>", remoteParam, value));
  return value;
}

std::string RemoteConfigManager::GetAndTrackString(const std::string& remoteParam) {
  std::string value = remoteConfigModule->GetStringValue(remoteParam);
  TrackingManager::TrackEvent(fmt::format("{0}_{1}", remoteParam, value));
  engine::Log::Info(fmt::format("<color=cyan>{0} = {1}</color>", remoteParam, value));
  return value;
}

template <class T>
const T* RemoteConfigManager::Find(const std::string& remoteParam) const {
  if (!remoteConfigData) return nullptr;
  auto found = remoteConfigData->RemoteConfigDict.find(remoteParam);
  return found == remoteConfigData->RemoteConfigDict.end() ? nullptr
                                                           : std::get_if<T>(&found->second);
}

int32_t RemoteConfigManager::GetInt(const std::string& remoteParam, int32_t defaultValue) {
  // Tests the pointer, not the number, so a stored 0 is returned as 0 and does not fall through to
  // defaultValue.
  if (auto* value = Find<int32_t>(remoteParam)) return *value;
  engine::Log::Error(engine::Describe(*this) +
                     ": REMOTE CONFIG : cannot find parameter : " + remoteParam);
  return defaultValue;
}

bool RemoteConfigManager::GetBool(const std::string& remoteParam) {
  if (auto* value = Find<bool>(remoteParam)) return *value;
  engine::Log::Error(engine::Describe(*this) +
                     ": REMOTE CONFIG : cannot find parameter : " + remoteParam);
  // Looks the same to the caller as a stored false; the logged error tells them apart.
  return false;
}

std::string RemoteConfigManager::GetString(const std::string& remoteParam) {
  if (auto* value = Find<std::string>(remoteParam)) return *value;
  engine::Log::Error(engine::Describe(*this) +
                     ": REMOTE CONFIG : cannot find parameter : " + remoteParam);
  return {};
}

}  // namespace Orvane::RemoteConfig
