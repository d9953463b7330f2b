// Compile-time traits shared by the field reader and writer.
#pragma once

#include <concepts>
#include <type_traits>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/object.h"

namespace engine {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_pointer_t<T>>;

// An enumeration whose values index lists declares how many there are with a function
// `ContentEnumCount(E)`, found by argument lookup; content may then give only 0 to count - 1
template <class T>
concept CountedEnum = std::is_enum_v<T> && requires(T value) {
  { ContentEnumCount(value) } -> std::convertible_to<int>;
};

// A plain record with its own field declaration, stored as a nested JSON object
template <class T, class Visitor>
concept Reflectable = requires(T& value, Visitor& visitor) {
  value.Reflect(visitor);
};

}  // namespace engine
