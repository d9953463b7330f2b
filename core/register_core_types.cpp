/*
 * Registers the pool, process, tick and guide mask components in the engine's type registry, each
 * under its class name without the namespace.
 */
#include "core/register_core_types.h"

#include "core/pool/fast_pool_manager.h"
#include "core/pool/fp_universal_despawner.h"
#include "core/process/process_rythmer.h"
#include "core/tick/tick_manager.h"
#include "core/tutorial/guide_mask.h"
#include "engine/scene/type_registry.h"

namespace Orvane::Core::Runtime {

void RegisterCoreTypes(engine::TypeRegistry& types) {
  // The names are written out, not derived from the types, so renaming a class leaves the name
  // that content uses unchanged.
  types.Register<Pool::FastPoolManager>("FastPoolManager");
  types.Register<Pool::FPUniversalDespawner>("FPUniversalDespawner");
  types.Register<Process::ProcessRythmer>("ProcessRythmer");
  types.Register<TickManager::TickManager>("TickManager");
  types.Register<Tutorial::GuideMask>("GuideMask");
}

}  // namespace Orvane::Core::Runtime
