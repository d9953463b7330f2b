// Reads the fields a component or asset declares from a JSON object. A field missing from the
// JSON keeps its default; a value of the wrong kind, or a key that names no field, keeps the
// default and is reported with the file, the object path and the field.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/field_traits.h"

namespace engine {

class Resources;

// Turns a reference in content into the object it names; fills `error` when it cannot
using ReferenceResolver = std::function<Object*(const nlohmann::json& value, std::string& error)>;
// Turns an asset value into the asset; fills `error` when it cannot
using AssetResolver = std::function<Asset*(const nlohmann::json& value, std::string& error)>;

struct ReadContext {
  std::string file;
  std::string objectPath;
  std::string owner;
  Resources* resources = nullptr;
  ReferenceResolver resolve;
  // When empty, assets are given by name and loaded from `resources`
  AssetResolver resolveAsset;
  int* errorCount = nullptr;
};

class FieldReader {
 public:
  FieldReader(const nlohmann::json& fields, const ReadContext& context, std::string prefix = "")
      : fields_(fields), context_(context), prefix_(std::move(prefix)) {}

  template <class T>
  void operator()(const char* name, T& field) {
    declared_.emplace_back(name);
    if (!fields_.is_object()) return;
    auto it = fields_.find(name);
    if (it == fields_.end()) return;
    Read(*it, field, prefix_ + name);
  }

  // Named operations are not content
  template <class T>
  void Message(const char*, void (T::*)()) {}

  void Fail(const std::string& field, const std::string& message) const;
  // The full name of a field of this reader, as Fail wants it: for checks a Reflect makes itself
  std::string Path(std::string_view field) const { return prefix_ + std::string(field); }
  // An image name the content folders do not hold is an error, and the name is dropped so the
  // field draws as if it named none: found at load, not at the first frame that draws it
  void RequireImage(std::string_view field, std::string& image) const;
  // Keys that no declared field took are errors: a misspelt name would otherwise leave its field
  // at the default and the content broken; `alsoKnown` are the keys the caller reads itself
  void RejectUnknownKeys(std::initializer_list<std::string_view> alsoKnown = {}) const;
  // A value as a message quotes it, shortened
  static std::string Describe(const nlohmann::json& value);
  // A finite value that a float holds without becoming infinite
  static bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
  }

 private:
  template <class T>
  void Read(const nlohmann::json& value, T& out, const std::string& field);
  template <class T>
  bool ReadNumbers(const nlohmann::json& value, T& out, int count, const std::string& field);
  template <class Number>
  bool ReadWholeNumber(const nlohmann::json& value, Number& out, const std::string& field);
  Asset* ResolveAsset(const nlohmann::json& value, const std::string& field) const;
  std::string TypeName(const std::type_info& type) const;
  static GameObject* HolderOf(Object* object);
  void Report(LogLevel level, const std::string& field, const std::string& message) const;

  const nlohmann::json& fields_;
  const ReadContext& context_;
  std::string prefix_;
  std::vector<std::string_view> declared_;
};

template <class T>
bool FieldReader::ReadNumbers(const nlohmann::json& value, T& out, int count,
                              const std::string& field) {
  bool numbers = value.is_array() && static_cast<int>(value.size()) == count;
  for (int i = 0; numbers && i < count; ++i) numbers = value[i].is_number();
  if (!numbers) {
    Fail(field,
         "expected an array of " + std::to_string(count) + " numbers, got " + Describe(value));
    return false;
  }
  T result{};
  for (int i = 0; i < count; ++i) {
    if (!FitsFloat(value[i].get<double>())) {
      Fail(field, "expected an array of " + std::to_string(count) +
                      " numbers within float range, got " + Describe(value));
      return false;
    }
    result[i] = value[i].get<float>();
  }
  out = result;
  return true;
}

// Integers are compared as integers: a trip through double would lose 64-bit values
template <class Number>
bool FieldReader::ReadWholeNumber(const nlohmann::json& value, Number& out,
                                  const std::string& field) {
  using Limits = std::numeric_limits<Number>;
  bool fits = false;
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    fits = number <= static_cast<std::uint64_t>(Limits::max());
    if (fits) out = static_cast<Number>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    fits = std::is_signed_v<Number> ? number >= static_cast<std::int64_t>(Limits::min()) &&
                                          number <= static_cast<std::int64_t>(Limits::max())
                                    : number >= 0 && static_cast<std::uint64_t>(number) <=
                                                         static_cast<std::uint64_t>(Limits::max());
    if (fits) out = static_cast<Number>(number);
  } else if (value.is_number_float() && value.get<double>() == std::floor(value.get<double>())) {
    const double number = value.get<double>();
    // The limits are powers of two, exact in a double
    fits = number >= static_cast<double>(Limits::min()) && number < std::ldexp(1.0, Limits::digits);
    if (fits) out = static_cast<Number>(number);
  } else {
    Fail(field, "expected a whole number, got " + Describe(value));
    return false;
  }
  if (!fits) {
    Fail(field, "expected a whole number from " +
                    std::to_string(static_cast<long long>(Limits::min())) + " to " +
                    std::to_string(static_cast<unsigned long long>(Limits::max())) + ", got " +
                    Describe(value));
  }
  return fits;
}

template <class T>
void FieldReader::Read(const nlohmann::json& value, T& out, const std::string& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return Fail(field, "expected true or false, got " + Describe(value));
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                               std::type_identity<T>>::type;
    Number number{};
    if (!ReadWholeNumber(value, number, field)) return;
    if constexpr (CountedEnum<T>) {
      const int count = ContentEnumCount(T{});
      if (number < 0 || number >= count) {
        return Fail(field, "expected a whole number from 0 to " + std::to_string(count - 1) +
                               ", got " + Describe(value));
      }
    }
    out = static_cast<T>(number);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return Fail(field, "expected a number, got " + Describe(value));
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<T>::max()) {
      return Fail(field, "expected a number within float range, got " + Describe(value));
    }
    out = static_cast<T>(number);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return Fail(field, "expected a string, got " + Describe(value));
    out = value.get<std::string>();
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    ReadNumbers(value, out, 2, field);
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    ReadNumbers(value, out, 3, field);
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    ReadNumbers(value, out, 4, field);
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    glm::vec3 euler{};
    if (ReadNumbers(value, euler, 3, field)) out = QuatFromEulerDegrees(euler);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return Fail(field, "expected an array, got " + Describe(value));
    T result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      // Read into a plain element: std::vector<bool> has no element references
      typename T::value_type element{};
      Read(value[i], element, field + "[" + std::to_string(i) + "]");
      result.push_back(std::move(element));
    }
    out = std::move(result);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if (value.is_null()) {
      out = nullptr;
      return;
    }
    std::string error;
    Object* object = context_.resolve ? context_.resolve(value, error) : nullptr;
    if (!object) return Fail(field, error.empty() ? "cannot resolve reference" : error);
    Target* target = dynamic_cast<Target*>(object);
    GameObject* holder = target ? nullptr : HolderOf(object);
    if (holder) {
      if constexpr (std::is_same_v<Target, GameObject>) {
        target = holder;
      } else if constexpr (std::is_same_v<Target, Transform>) {
        target = &holder->transform();
      } else {
        target = holder->GetComponent<Target>();
      }
    }
    if (!target) {
      return Fail(field,
                  "the object at " + Describe(value) + " has no " + TypeName(typeid(Target)));
    }
    out = target;
  } else if constexpr (AssetPointer<T>) {
    using Target = std::remove_pointer_t<T>;
    if (value.is_null()) {
      out = nullptr;
      return;
    }
    Asset* asset = ResolveAsset(value, field);
    if (!asset) return;
    auto* typed = dynamic_cast<Target*>(asset);
    if (!typed) {
      return Fail(field, "'" + asset->name() + "' is a " + TypeName(typeid(*asset)) + ", not a " +
                             TypeName(typeid(Target)));
    }
    out = typed;
  } else if constexpr (Reflectable<T, FieldReader>) {
    if (!value.is_object()) return Fail(field, "expected an object, got " + Describe(value));
    FieldReader nested(value, context_, field + ".");
    out.Reflect(nested);
    nested.RejectUnknownKeys();
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from content");
  }
}

}  // namespace engine
