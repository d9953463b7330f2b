// A second class annotation naming a template; the singleton lookup does not read it.
#pragma once

#include <string_view>

namespace Orvane::Core::Runtime::Singleton {

struct PrefabAttribute {
  constexpr PrefabAttribute(std::string_view name, bool persistent)
      : Name(name), Persistent(persistent) {}
  constexpr explicit PrefabAttribute(std::string_view name) : PrefabAttribute(name, false) {}

  std::string_view Name;
  bool Persistent;
};

}  // namespace Orvane::Core::Runtime::Singleton
