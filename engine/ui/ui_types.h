// Registers the UI canvas's component types for content.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine
