// Class annotation read by the singleton lookup: the template to create the instance from when
// none exists, and whether the instance survives scene loads. A class carries it as
// `static constexpr SingletonAttribute kSingletonAttribute{...}`.
#pragma once

#include <string_view>

namespace Orvane::Core::Runtime::Singleton {

struct SingletonAttribute {
  constexpr SingletonAttribute(std::string_view name, bool isDontDestroy)
      : Name(name), IsDontDestroy(isDontDestroy) {}
  constexpr explicit SingletonAttribute(std::string_view name) : SingletonAttribute(name, false) {}

  std::string_view Name;
  bool IsDontDestroy;
};

template <class T>
concept HasSingletonAttribute = requires {
  { T::kSingletonAttribute } -> std::convertible_to<const SingletonAttribute&>;
};

}  // namespace Orvane::Core::Runtime::Singleton
