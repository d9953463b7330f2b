// Makes the framework's component types known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace Orvane::Core::Runtime {

void RegisterCoreTypes(engine::TypeRegistry& types);

}  // namespace Orvane::Core::Runtime
