#include "engine/rendering_types.h"

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/mesh.h"
#include "engine/mesh_filter.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/resources.h"
#include "engine/type_registry.h"

namespace engine {

void RegisterRenderingTypes(TypeRegistry& types, Resources& resources) {
  types.Register<Camera>("Camera");
  types.Register<Light>("Light");
  types.Register<MeshFilter>("MeshFilter");
  types.Register<MeshRenderer>("MeshRenderer");
  types.Register<LineRenderer>("LineRenderer");
  types.Register<ParticleSystem>("ParticleSystem");
  for (PrimitiveType type : Mesh::kPrimitives) resources.Add(Mesh::CreatePrimitive(type));
}

}  // namespace engine
