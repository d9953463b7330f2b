// List mixing, a numeric remap, suffix trimming and the JSON form of a list ({"Items": [...]}).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/random.h"

namespace Orvane::Core::Runtime::Utils {

class GameHelper {
 public:
  GameHelper() = delete;

  template <class T>
  struct Wrapper {
    std::vector<T> Items;

    friend void to_json(nlohmann::json& json, const Wrapper& wrapper) {
      json = {{"Items", wrapper.Items}};
    }
    // A text without "Items" gives an empty list, as the engine's serialiser leaves a missing
    // field at its default
    friend void from_json(const nlohmann::json& json, Wrapper& wrapper) {
      wrapper.Items = json.value("Items", std::vector<T>{});
    }
  };

  static std::vector<std::string>& MixStringList(std::vector<std::string>& list) {
    return MixElementList(list);
  }

  // Swaps each position with one drawn over the whole list, making count + 1 draws (the last is
  // unused). Not every order is equally likely; IListExtensions::Shuffle is the unbiased one
  template <class T>
  static std::vector<T>& MixElementList(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0;; ++i) {
      const int j = engine::Random::Range(0, count);
      if (i >= count) break;
      std::swap(list[i], list[j]);
    }
    return list;
  }

  // Mixes both lists in place and joins them entry by entry with a space. Throws
  // std::out_of_range, before mixing anything, when there are fewer suffixes than prefixes
  static std::vector<std::string> MixTwoListString(std::vector<std::string>& prefixes,
                                                   std::vector<std::string>& suffixes);

  // Linear, not clamped
  static float Remap(float value, float from1, float to1, float from2, float to2);

  static std::string TrimEnd(std::string_view source, std::string_view value);

  // Throws nlohmann::json::exception for text that is not JSON of a list wrapper
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    if (json.empty()) return {};
    return nlohmann::json::parse(json).get<Wrapper<T>>().Items;
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& list, bool prettyPrint = false) {
    // Text that is not valid UTF-8 is written with replacement characters instead of failing
    return nlohmann::json(Wrapper<T>{list})
        .dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
};

}  // namespace Orvane::Core::Runtime::Utils
