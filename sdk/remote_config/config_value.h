// One value as the service answers it: the fetched text when there is one, else the in-app
// default. A text that does not read as the asked type falls back to the default.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/remote_config/config_types.h"

namespace sdk::remote_config {

class ConfigValue {
 public:
  // `reportInvalid` hears once per read of a fetched text that is not of the asked type
  ConfigValue(std::string key, std::optional<std::string> fetched,
              std::optional<std::string> defaultText,
              std::function<void(std::string_view problem)> reportInvalid = {});

  std::string StringValue() const;
  // Whole decimal numbers, with surrounding blanks
  int64_t LongValue() const;
  // "true", "t", "yes", "y", "on", "1" and their opposites, in any case
  bool BooleanValue() const;
  ValueSource Source() const;

 private:
  template <class T>
  T Read(std::optional<T> (*parse)(const std::string&), std::string_view typeName) const;

  std::string key_;
  std::optional<std::string> fetched_;
  std::optional<std::string> default_;
  std::function<void(std::string_view)> reportInvalid_;
};

std::optional<int64_t> ParseLong(const std::string& text);
std::optional<bool> ParseBoolean(const std::string& text);

}  // namespace sdk::remote_config
