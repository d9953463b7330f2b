/*
 * Registers the component types under the names content uses, then builds each primitive mesh and
 * hands it to the resources.
 */
#include "engine/render/rendering_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterRenderingTypes(TypeRegistry& types, Resources& resources) {
  types.Register<Camera>("Camera");
  types.Register<Light>("Light");
  types.Register<MeshFilter>("MeshFilter");
  types.Register<MeshRenderer>("MeshRenderer");
  types.Register<LineRenderer>("LineRenderer");
  types.Register<ParticleSystem>("ParticleSystem");
  for (PrimitiveType type : Mesh::kPrimitives) {
    auto mesh = Mesh::CreatePrimitive(type);
    if (auto proxy = Mesh::CreateShadowProxy(type)) {
      // The pointer is taken before the move empties proxy. Resources then owns both meshes, and a
      // primitive without a proxy is added alone.
      mesh->SetShadowProxy(proxy.get());
      resources.Add(std::move(proxy));
    }
    resources.Add(std::move(mesh));
  }
}

}  // namespace engine
