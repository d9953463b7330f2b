// A field of a logged event as its emitter wrote it, {"name", value}: read by the game's listeners
// as it is, so that an event nobody writes down builds no JSON and allocates nothing.
#pragma once

#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// Null, a truth value, a whole or fractional number, a text, or JSON built by the emitter, each
// as the JSON library would take it. A text or JSON is borrowed for the call that carries it.
class EventValue {
 public:
  EventValue(std::nullptr_t) {}
  EventValue(bool value) : value_(value) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) EventValue(T value) {
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<long long>(value);
    } else {
      value_ = static_cast<unsigned long long>(value);
    }
  }
  template <std::floating_point T>
  EventValue(T value) : value_(static_cast<double>(value)) {}
  EventValue(const char* text) : value_(std::string_view(text)) {}
  EventValue(const std::string& text) : value_(std::string_view(text)) {}
  EventValue(std::string_view text) : value_(text) {}
  EventValue(const nlohmann::ordered_json& json) : value_(&json) {}

  bool IsString() const;
  // Empty unless IsString
  std::string_view String() const;
  // Whether the value's JSON text is `text`; a string is compared as itself, without quotes
  bool Reads(std::string_view text) const;
  nlohmann::ordered_json ToJson() const;

 private:
  std::variant<std::nullptr_t, bool, long long, unsigned long long, double, std::string_view,
               const nlohmann::ordered_json*>
      value_;
};

struct EventField {
  std::string_view key;
  EventValue value;
};

}  // namespace engine
