// The document the remote-configuration service serves: {"entries": {"key": value, ...}} where
// each value is a text, a number or a boolean, kept as its text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::remote_config {

struct ConfigDocument {
  std::map<std::string, std::string> entries;
  // Empty when the document was read; else why it was refused as a whole
  std::string error;
  // Entries left out (a value that is an object, a list or null)
  std::vector<std::string> skipped;
};

ConfigDocument ParseConfigDocument(std::string_view text);

}  // namespace sdk::remote_config
