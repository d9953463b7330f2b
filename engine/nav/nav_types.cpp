/*
 * Registers the navigation components by string name; content using a name breaks if it changes
 * here.
 */
#include "engine/nav/nav_types.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& types) {
  types.Register<NavMeshSurface>("NavMeshSurface");
  types.Register<NavAgent>("NavAgent");
}

}  // namespace engine
