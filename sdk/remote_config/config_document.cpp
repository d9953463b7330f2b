/*
 * Flattens the service's JSON into a map of texts. A malformed body refuses the whole document,
 * while one unsuitable value costs only its own entry.
 */
#include "sdk/remote_config/config_document.h"

#include <nlohmann/json.hpp>

namespace sdk::remote_config {

ConfigDocument ParseConfigDocument(std::string_view text) {
  ConfigDocument document;
  // The last argument turns off exceptions: bad input gives a discarded value instead.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    document.error = "the answer is not JSON";
    return document;
  }
  if (!json.is_object() || !json.contains("entries") || !json["entries"].is_object()) {
    document.error = "the answer has no \"entries\" object";
    return document;
  }
  for (const auto& [key, value] : json["entries"].items()) {
    if (value.is_string()) {
      document.entries[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      document.entries[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      // Numbers keep their JSON spelling, so 5 becomes "5" but 5.0 becomes "5.0", which ParseLong
      // does not accept.
      document.entries[key] = value.dump();
    } else {
      document.skipped.push_back(key);
    }
  }
  return document;
}

}  // namespace sdk::remote_config
