// libFuzzer target: an input script as --script reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
  return 0;
}
