// Makes the doors, mini-games, laser gates, traps and the ship known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMechanismTypes(engine::TypeRegistry& types);
