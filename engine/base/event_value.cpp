/*
 * Answers questions about a field's value and converts it to JSON, whether the value is held
 * directly or as a pointer to the emitter's JSON. A string can arrive in either form, so IsString
 * and String check both, and Reads relies on them before it visits the other kinds.
 */
#include "engine/base/event_value.h"

#include <charconv>

namespace engine {
namespace {

// Merges the call operators of several lambdas into one overload set, so that std::visit picks one
// by the type held.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's arguments by itself
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

template <class Number>
bool NumberReads(Number number, std::string_view text) {
  // The longest 64-bit integers, such as -9223372036854775808, take 20 characters, so to_chars
  // cannot run out of room. The match is exact: 7 reads as "7", not "07".
  char digits[24];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
  return std::string_view(digits, static_cast<size_t>(written.ptr - digits)) == text;
}

}  // namespace

bool EventValue::IsString() const {
  if (std::holds_alternative<std::string_view>(value_)) return true;
  const auto* json = std::get_if<const nlohmann::ordered_json*>(&value_);
  return json && (*json)->is_string();
}

std::string_view EventValue::String() const {
  if (const auto* text = std::get_if<std::string_view>(&value_)) return *text;
  const auto* json = std::get_if<const nlohmann::ordered_json*>(&value_);
  // The view points into the emitter's JSON and lasts only as long as that does.
  if (json && (*json)->is_string()) return (*json)->get_ref<const std::string&>();
  return {};
}

bool EventValue::Reads(std::string_view text) const {
  // Strings are settled here, so the string_view case below only completes the visit.
  if (IsString()) return String() == text;
  return std::visit(
      Overloaded{[&](std::nullptr_t) { return text == "null"; },
                 [&](bool value) { return text == (value ? "true" : "false"); },
                 [&](long long value) { return NumberReads(value, text); },
                 [&](unsigned long long value) { return NumberReads(value, text); },
                 // The JSON library's own digits, which are not always the shortest
                 [&](double) { return ToJson().dump() == text; },
                 [&](std::string_view) { return false; },
                 [&](const nlohmann::ordered_json* json) { return json->dump() == text; }},
      value_);
}

// The generic lambda takes the truth value and the numbers; the exact overloads win for the rest.
// Texts and JSON are copied, so the result may outlive the emitter's data.
nlohmann::ordered_json EventValue::ToJson() const {
  return std::visit(
      Overloaded{[](std::nullptr_t) { return nlohmann::ordered_json(nullptr); },
                 [](auto value) { return nlohmann::ordered_json(value); },
                 [](std::string_view text) { return nlohmann::ordered_json(std::string(text)); },
                 [](const nlohmann::ordered_json* json) { return *json; }},
      value_);
}

}  // namespace engine
