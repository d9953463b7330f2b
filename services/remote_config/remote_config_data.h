// The authored list of remote parameters and the typed table of their current values, rebuilt
// from the list at every start.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/scene/asset.h"
#include "services/remote_config/remote_config_entry.h"

namespace Orvane::RemoteConfig {

using RemoteConfigValue = std::variant<bool, int32_t, std::string>;

class RemoteConfigData : public engine::Asset {
 public:
  std::vector<RemoteConfigEntry> RemoteConfigList;
  // Not authored
  std::unordered_map<std::string, RemoteConfigValue> RemoteConfigDict;

  // Entries whose default does not parse get no table entry and keep their value text
  void SetDefaultValue();
  // For authoring tools; null stands for an absent list
  static bool IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* dict,
                                      std::string& defaulMess);

  template <class V>
  void Reflect(V& v) {
    v("RemoteConfigList", RemoteConfigList);
  }
};

}  // namespace Orvane::RemoteConfig
