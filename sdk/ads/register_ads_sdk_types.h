// The content types of the house-ad network.
#pragma once

#include "engine/scene/type_registry.h"

namespace sdk {

void RegisterAdsSdkTypes(engine::TypeRegistry& types);

}  // namespace sdk
