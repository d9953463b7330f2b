// The composition root of the game: makes every component and asset type of the game known to
// content by name, the framework's and the ad network's first, then each folder's own, from the
// bottom up.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterGameTypes(engine::TypeRegistry& types);
