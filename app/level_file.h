// The --level-file option: a level template from outside the content folder, checked before
// the game starts so that a broken file stops the run instead of playing half a level.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class GameObject;
class Template;
class World;
}  // namespace engine

namespace app {

// Adds the file's folder to the content folders and loads the file as a template by its name.
// Null, with the errors logged naming the file, when it cannot be read, is not a template or
// its name is already used by other content.
engine::Template* LoadLevelFile(engine::World& world, const std::filesystem::path& file);

// Why a level built from `file` may not be played whatever its content errors: no
// LevelController on its root, or more than 300 crewmates and imposters; empty when it may
std::string LevelRefusal(const std::filesystem::path& file, const engine::GameObject* root);

// Builds the level once, asleep, and throws it away: true when the content loader reported no
// error, the root has a LevelController and the level has at most 300 crewmates and imposters
bool CheckLevelTemplate(engine::World& world, const engine::Template& level);

}  // namespace app
