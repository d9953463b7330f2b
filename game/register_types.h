// Makes the game's component and asset types known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterGameTypes(engine::TypeRegistry& types);
