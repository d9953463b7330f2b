// The --dump-state file: the player's progress, the crowd marker and the crewmates of the
// current level as one JSON object, for tools and tests to read after a run.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace app {

// {"level", "gold", "crowd": {"position"} or null, "crewmates": [...], "imposters": []}
nlohmann::ordered_json GameState();
// False, with the error logged, when the file cannot be written
bool WriteGameState(const std::filesystem::path& file);

}  // namespace app
