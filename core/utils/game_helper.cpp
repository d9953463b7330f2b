/*
 * Holds the helpers that need no template: joining two mixed lists, a linear remap and suffix
 * trimming.
 */
#include "core/utils/game_helper.h"

#include <stdexcept>

namespace Orvane::Core::Runtime::Utils {

std::vector<std::string> GameHelper::MixTwoListString(std::vector<std::string>& prefixes,
                                                      std::vector<std::string>& suffixes) {
  if (suffixes.size() < prefixes.size()) {
    throw std::out_of_range("MixTwoListString needs at least as many suffixes as prefixes");
  }
  MixStringList(prefixes);
  // Mixed whole before joining, so chance also decides which surplus suffixes are left out.
  MixStringList(suffixes);
  std::vector<std::string> joined;
  joined.reserve(prefixes.size());
  for (size_t i = 0; i < prefixes.size(); ++i) joined.push_back(prefixes[i] + " " + suffixes[i]);
  return joined;
}

// from1 and to1 must differ. Remapping 15 from 0..10 to 100..200 gives 250.
float GameHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) * (to2 - from2) / (to1 - from1) + from2;
}

// Removes one ending at most: "abb" without "b" is "ab".
std::string GameHelper::TrimEnd(std::string_view source, std::string_view value) {
  // Ending with value, its last occurrence is that ending
  if (source.ends_with(value)) source.remove_suffix(value.size());
  return std::string(source);
}

}  // namespace Orvane::Core::Runtime::Utils
