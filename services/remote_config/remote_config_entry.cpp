/*
 * Parses the authored text of remote parameters and tells whether a default fits its type. The
 * parsers trim first and give no value unless the whole remaining text matches, so a caller can
 * tell bad text from a real false or zero.
 */
#include "services/remote_config/remote_config_entry.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "services/remote_config/string_extension.h"

namespace Orvane::RemoteConfig {

std::string TrimText(std::string_view text) {
  // The cast matters: isspace is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

std::optional<bool> ParseBoolText(std::string_view text) {
  std::string lower = TrimText(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<int32_t> ParseIntText(std::string_view text) {
  std::string trimmed = TrimText(text);
  std::string_view digits = trimmed;
  // from_chars accepts a leading minus but no plus, so "+7" is read as "7".
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end test refuses trailing text such as "12a"; the error test refuses values out of range
  // such as 2147483648.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

bool RemoteConfigEntry::IsValidDefaultValue() const {
  switch (type) {
    case RemoteConfigType::BOOL:
      return !StringExtension::IsNullOrWhitespace(&defaultValue) &&
             ParseBoolText(defaultValue).has_value();
    case RemoteConfigType::INT:
      return !StringExtension::IsNullOrWhitespace(&defaultValue) &&
             ParseIntText(defaultValue).has_value();
    case RemoteConfigType::STRING:
      return true;
  }
  return false;
}

}  // namespace Orvane::RemoteConfig
