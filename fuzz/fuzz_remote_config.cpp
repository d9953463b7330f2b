// libFuzzer target: the remote-configuration document as a service (or a file) answers it, and
// every value read as each type the game asks for. Whatever the answer, nothing escapes, a
// refused document keeps no entries, and an entry reads back as the text it was kept as.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/remote_config/config_document.h"
#include "sdk/remote_config/config_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sdk::remote_config;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ConfigDocument document = ParseConfigDocument(text);
  if (!document.error.empty() && !document.entries.empty()) std::abort();
  for (const auto& [key, fetched] : document.entries) {
    const ConfigValue value(key, fetched, "7", [](std::string_view) {});
    if (value.StringValue() != fetched) std::abort();
    value.LongValue();
    value.BooleanValue();
  }
  return 0;
}
