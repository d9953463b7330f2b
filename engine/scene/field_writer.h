// Writes the fields a component or asset declares into a JSON object: the inverse of
// FieldReader, used to clone live objects and to show them in the inspector.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/euler.h"
#include "engine/scene/field_traits.h"

namespace engine {

// Turns a referenced object into its content form (a path, an asset name or a clone token)
using ReferenceEncoder = std::function<nlohmann::json(const Object* object)>;

class FieldWriter {
 public:
  explicit FieldWriter(ReferenceEncoder encode) : encode_(std::move(encode)) {}

  template <class T>
  void operator()(const char* name, const T& field) {
    fields_[name] = Write(field);
  }

  // Named operations are not content
  template <class T>
  void Message(const char*, void (T::*)()) {}

  nlohmann::json& Result() { return fields_; }

 private:
  template <class T>
  nlohmann::json Write(const T& value);

  ReferenceEncoder encode_;
  nlohmann::json fields_ = nlohmann::json::object();
};

template <class T>
nlohmann::json FieldWriter::Write(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return {value.x, value.y};
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return {value.x, value.y, value.z};
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return {value.x, value.y, value.z, value.w};
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return Write(EulerDegreesFromQuat(value));
  } else if constexpr (IsVector<T>::value) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& element : value) array.push_back(Write(element));
    return array;
  } else if constexpr (IsRef<T>::value) {
    return value ? encode_(value.get()) : nlohmann::json();
  } else if constexpr (AssetPointer<T>) {
    return value ? encode_(value) : nlohmann::json();
  } else if constexpr (Reflectable<T, FieldWriter>) {
    FieldWriter nested(encode_);
    const_cast<T&>(value).Reflect(nested);
    return nested.Result();
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be written to content");
  }
}

}  // namespace engine
