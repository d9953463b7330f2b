// Makes the level's characters, their weapons, death effects and pool, and the game manager known
// to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterActorTypes(engine::TypeRegistry& types);
