/*
 * Looks up registry entries by name; a lookup by C++ type first finds the name, so both ways give
 * the same entry.
 */
#include "engine/type_registry.h"

namespace engine {

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : Find(it->second);
}

}  // namespace engine
