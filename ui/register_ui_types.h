// Makes the panels, HUD widgets, effects, the hand and the boot known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterUiTypes(engine::TypeRegistry& types);
