// Makes the navigation components nameable in content.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& types);

}  // namespace engine
