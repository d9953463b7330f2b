// Makes the ads, remote-configuration and tracking types known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterServiceTypes(engine::TypeRegistry& types);
