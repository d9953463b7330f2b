/*
 * Answers lookups by registered name or by C++ type; a type resolves to its name first, and the
 * entry is then fetched from the name map.
 */
#include "engine/scene/type_registry.h"

namespace engine {

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::string TypeRegistry::DisplayName(const std::type_info& type) const {
  if (auto it = byType_.find(std::type_index(type)); it != byType_.end()) return it->second;
  std::string name = DemangledName(type);
  // Ends up just past the last qualifier outside angle brackets: "a::Box<b::Item>" gives
  // "Box<b::Item>".
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // Qualifiers inside template arguments belong to the arguments
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace engine
