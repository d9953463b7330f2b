// Reads the fields a component or asset declares from a JSON object. A field missing from the
// JSON keeps its default; a value of the wrong kind keeps the default and is reported with the
// file, the object path and the field.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/field_traits.h"
#include "engine/component.h"
#include "engine/euler.h"

namespace engine {

class Resources;

// Turns a reference in content into the object it names; fills `error` when it cannot
using ReferenceResolver = std::function<Object*(const nlohmann::json& value, std::string& error)>;

// Describes where the fields come from and what is needed to resolve them. Empty objectPath and
// owner are left out of messages, and a null errorCount turns counting off. Without resources or
// resolve, asset names and non-null references are reported as errors.
struct ReadContext {
  std::string file;
  std::string objectPath;
  std::string owner;
  Resources* resources = nullptr;
  ReferenceResolver resolve;
  int* errorCount = nullptr;
};

class FieldReader {
 public:
  // Both the JSON and the context are held by reference and must outlive the reader; only the
  // prefix is its own.
  FieldReader(const nlohmann::json& fields, const ReadContext& context, std::string prefix = "")
      : fields_(fields), context_(context), prefix_(std::move(prefix)) {}

  // An object's Reflect calls this once per field it declares. Names in the JSON that no field
  // asks for go unnoticed.
  template <class T>
  void operator()(const char* name, T& field) {
    if (!fields_.is_object()) return;
    auto it = fields_.find(name);
    if (it == fields_.end()) return;
    Read(*it, field, prefix_ + name);
  }

  // Named operations are not content
  template <class T>
  void Message(const char*, void (T::*)()) {}

  void Fail(const std::string& field, const std::string& message) const;

 private:
  template <class T>
  void Read(const nlohmann::json& value, T& out, const std::string& field);
  template <class T>
  bool ReadNumbers(const nlohmann::json& value, T& out, int count, const std::string& field);
  Asset* ResolveAsset(const std::string& name, const std::string& field) const;
  static std::string Describe(const nlohmann::json& value);

  const nlohmann::json& fields_;
  const ReadContext& context_;
  std::string prefix_;
};

template <class T>
bool FieldReader::ReadNumbers(const nlohmann::json& value, T& out, int count,
                              const std::string& field) {
  if (!value.is_array() || static_cast<int>(value.size()) != count) {
    Fail(field, "expected an array of " + std::to_string(count) + " numbers, got " +
                    Describe(value));
    return false;
  }
  // Numbers are gathered in a temporary, so an array with a bad third element does not leave the
  // first two in the field.
  T result{};
  for (int i = 0; i < count; ++i) {
    if (!value[i].is_number()) {
      Fail(field, "expected an array of " + std::to_string(count) + " numbers, got " +
                      Describe(value));
      return false;
    }
    result[i] = value[i].get<float>();
  }
  out = result;
  return true;
}

// Picks the conversion at compile time from the field's type. The order of the branches matters:
// bool is also an integral type and has to be tested before the integers. Failures are reported
// and not thrown, so reading goes on with the next field.
template <class T>
void FieldReader::Read(const nlohmann::json& value, T& out, const std::string& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return Fail(field, "expected true or false, got " + Describe(value));
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                      std::type_identity<T>>::type;
    double number = value.is_number() ? value.get<double>() : std::nan("");
    // Going through double lets 3.0 count as a whole number while 3.5 is refused. The limits are
    // those of the field's own type, so 300 does not fit an 8-bit unsigned field. For an enum only
    // the range of its underlying type is checked, not whether a named value exists.
    if (!value.is_number() || number != std::floor(number) ||
        number < static_cast<double>(std::numeric_limits<Number>::min()) ||
        number > static_cast<double>(std::numeric_limits<Number>::max())) {
      return Fail(field, "expected a whole number in range, got " + Describe(value));
    }
    out = static_cast<T>(static_cast<Number>(number));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return Fail(field, "expected a number, got " + Describe(value));
    out = value.get<T>();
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
    // Rotations are written as three Euler angles in degrees, not as four quaternion components.
    glm::vec3 euler{};
    if (ReadNumbers(value, euler, 3, field)) out = QuatFromEulerDegrees(euler);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return Fail(field, "expected an array, got " + Describe(value));
    T result;
    result.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      // A bad element is reported with its index, such as "points[2]", and keeps its default
      // value. The vector still takes the length of the JSON array and replaces the old one.
      Read(value[i], result[i], field + "[" + std::to_string(i) + "]");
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
    // Whether the reference names an object or one of its components, holder ends up as the game
    // object, from which the wanted target can be reached.
    GameObject* holder = dynamic_cast<GameObject*>(object);
    if (auto* component = dynamic_cast<Component*>(object)) holder = &component->gameObject();
    Target* target = nullptr;
    if constexpr (std::is_same_v<Target, GameObject>) {
      target = holder;
    } else if constexpr (std::is_same_v<Target, Transform>) {
      target = holder ? &holder->transform() : nullptr;
    } else {
      // The direct cast comes first, so a reference to a particular component gives that one and
      // not whichever GetComponent finds on the same object.
      target = dynamic_cast<Target*>(object);
      if (!target && holder) target = holder->GetComponent<Target>();
    }
    if (!target) {
      return Fail(field, "the referenced object " + Describe(value) + " has no " +
                             DemangledName(typeid(Target)));
    }
    out = target;
  } else if constexpr (AssetPointer<T>) {
    using Target = std::remove_pointer_t<T>;
    if (value.is_null()) {
      out = nullptr;
      return;
    }
    if (!value.is_string()) {
      return Fail(field, "expected the name of an asset, got " + Describe(value));
    }
    Asset* asset = ResolveAsset(value.get<std::string>(), field);
    // ResolveAsset has already reported the problem; the field keeps its value.
    if (!asset) return;
    auto* typed = dynamic_cast<Target*>(asset);
    if (!typed) {
      return Fail(field, "'" + asset->name() + "' is a " + DemangledName(typeid(*asset)) +
                             ", not a " + DemangledName(typeid(Target)));
    }
    out = typed;
  } else if constexpr (Reflectable<T, FieldReader>) {
    if (!value.is_object()) return Fail(field, "expected an object, got " + Describe(value));
    // The nested reader shares the context and extends the prefix, so a field "delay" inside
    // "spawn" is reported as "spawn.delay".
    FieldReader nested(value, context_, field + ".");
    out.Reflect(nested);
  } else {
    // The condition depends on T, so it fails only when an unsupported type is actually read and
    // not whenever the header is included.
    static_assert(sizeof(T) == 0, "this field type cannot be read from content");
  }
}

}  // namespace engine
