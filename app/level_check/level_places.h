// Where the things of a level stand as play starts, as the checks of places see them: the
// crowd's start, what a player must reach or mind, the crew's width and the floor's height.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Component;
}

namespace app {

struct LevelParts;

struct Place {
  // What a message about it names
  const engine::Component* about = nullptr;
  // On the floor
  glm::vec3 at{0.0f};
};

struct LevelPlaces {
  const engine::Component* crowd = nullptr;
  glm::vec3 start{0.0f};
  float floor = 0.0f;
  // The widest crewmate's body, which every gap must let through
  float crewRadius = 0.0f;
  std::vector<Place> crewmates;
  std::vector<Place> pickups;
  std::vector<Place> plates;
  std::vector<Place> guards;
  // Each spaceship's trigger, where a crewmate walks in
  std::vector<Place> ships;

  // The start and every place, for a ground to cover
  std::vector<glm::vec3> Points() const;
};

// For a level whose LevelController names its crowd
LevelPlaces FindLevelPlaces(const LevelParts& parts);

}  // namespace app
