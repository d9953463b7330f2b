// Makes the rendering components nameable in content and the primitive meshes loadable by name.
#pragma once

namespace engine {

class Resources;
class TypeRegistry;

void RegisterRenderingTypes(TypeRegistry& types, Resources& resources);

}  // namespace engine
