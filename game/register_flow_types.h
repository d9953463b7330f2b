// Makes the level flow, the camera that follows the crowd and the sound manager known to content by
// name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterFlowTypes(engine::TypeRegistry& types);
