// A serialisable key/value record; its JSON form names the two fields "_key" and "_value".
#pragma once

#include <nlohmann/json.hpp>
#include <utility>

namespace Orvane::Core::Runtime::Utils {

template <class T1, class T2>
class Pair {
 public:
  Pair() = default;
  Pair(T1 key, T2 value) : _key(std::move(key)), _value(std::move(value)) {}

  const T1& Key() const { return _key; }
  void SetKey(T1 key) { _key = std::move(key); }
  const T2& Value() const { return _value; }
  void SetValue(T2 value) { _value = std::move(value); }

  bool operator==(const Pair&) const = default;

  friend void to_json(nlohmann::json& json, const Pair& pair) {
    json = {{"_key", pair._key}, {"_value", pair._value}};
  }
  friend void from_json(const nlohmann::json& json, Pair& pair) {
    // A missing field keeps its zero value, as the engine's serialiser does
    pair._key = json.value("_key", T1{});
    pair._value = json.value("_value", T2{});
  }

 private:
  T1 _key{};
  T2 _value{};
};

}  // namespace Orvane::Core::Runtime::Utils
