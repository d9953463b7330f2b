/*
 * Turns the authored text defaults into the typed table that lookups read, and checks an authored
 * list for bad entries. SetDefaultValue passes over a default that does not parse and goes on,
 * while IsValidRemoteConfigList stops at the first bad entry and describes it by its zero-based
 * index.
 */
#include "services/remote_config/remote_config_data.h"

#include <fmt/format.h>

#include "services/remote_config/string_extension.h"

namespace Orvane::RemoteConfig {

void RemoteConfigData::SetDefaultValue() {
  RemoteConfigDict = {};
  RemoteConfigDict.reserve(RemoteConfigList.size());
  for (RemoteConfigEntry& entry : RemoteConfigList) {
    switch (entry.type) {
      case RemoteConfigType::BOOL:
        if (auto parsed = ParseBoolText(entry.defaultValue)) {
          entry.SetValue(*parsed);
          RemoteConfigDict[entry.key] = *parsed;
        }
        break;
      case RemoteConfigType::INT:
        if (auto parsed = ParseIntText(entry.defaultValue)) {
          entry.SetValue(*parsed);
          RemoteConfigDict[entry.key] = *parsed;
        }
        break;
      case RemoteConfigType::STRING: {
        // A blank STRING default is stored here as an empty text, although the list check below
        // rejects it.
        std::string trimmed = TrimText(entry.defaultValue);
        entry.SetValue(std::string_view(trimmed));
        RemoteConfigDict[entry.key] = std::move(trimmed);
        break;
      }
    }
  }
}

bool RemoteConfigData::IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* dict,
                                               std::string& defaulMess) {
  // This path leaves defaulMess as the caller passed it; only a full pass over a non-empty list
  // clears it.
  if (!dict || dict->empty()) return true;
  for (size_t i = 0; i < dict->size(); ++i) {
    const RemoteConfigEntry& entry = (*dict)[i];
    if (StringExtension::IsNullOrWhitespace(&entry.key) ||
        StringExtension::IsNullOrWhitespace(&entry.defaultValue)) {
      defaulMess = fmt::format("element {0} : name or default value MUST NOT EMPTY", i);
      return false;
    }
    if (!entry.IsValidDefaultValue()) {
      defaulMess = fmt::format("element {0} : default value IS INVALID", i);
      return false;
    }
  }
  defaulMess.clear();
  return true;
}

}  // namespace Orvane::RemoteConfig
