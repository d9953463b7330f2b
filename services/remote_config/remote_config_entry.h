// One authored remote parameter: its name on the service, its type, the in-app default and the
// current value, all in text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config/remote_config_type.h"

namespace Orvane::RemoteConfig {

struct RemoteConfigEntry {
  std::string key;
  RemoteConfigType type = RemoteConfigType::BOOL;
  std::string defaultValue;
  std::string value;

  bool IsValidDefaultValue() const;
  void SetValue(bool boolValue) { value = boolValue ? "True" : "False"; }
  void SetValue(int32_t intValue) { value = std::to_string(intValue); }
  void SetValue(std::string_view stringValue) { value = std::string(stringValue); }
  // A literal would otherwise pick the boolean overload
  void SetValue(const char* stringValue) { SetValue(std::string_view(stringValue)); }

  template <class V>
  void Reflect(V& v) {
    v("key", key);
    v("type", type);
    v("defaultValue", defaultValue);
    v("value", value);
  }
};

// Trimmed and lower-cased, "true" or "false"
std::optional<bool> ParseBoolText(std::string_view text);
// Trimmed, an optional sign and decimal digits within 32 bits
std::optional<int32_t> ParseIntText(std::string_view text);
std::string TrimText(std::string_view text);

}  // namespace Orvane::RemoteConfig
