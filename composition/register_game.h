// The composition root of the game: makes every component and asset type of the game known to
// content by name, the framework's and the ad network's first, then each folder's own, from the
// bottom up; and the motions its animation clips name. Every world that plays the game's content
// starts here.
#pragma once

namespace engine {
class World;
}

void RegisterGame(engine::World& world);
