/*
 * Takes a snapshot of the running game as JSON and writes it to a file. GameState starts from null
 * and empty defaults and replaces them as far as the game manager, its profile, the game
 * controller and its current level exist, so a reader finds the same keys with or without a level.
 * The helpers above it turn the level's lists into arrays and only read the level. WriteGameState
 * saves that snapshot and reports a failure at any stage of the writing in one place.
 */
#include "app/state_dump.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/imposter_handler.h"
#include "actors/level_controller.h"
#include "engine/base/log.h"
#include "engine/base/output_file.h"
#include "game/game_controller.h"

namespace app {
namespace {

// The three floats in braces become a JSON array, [x, y, z], not an object.
nlohmann::ordered_json Position(const engine::Transform& transform) {
  glm::vec3 position = transform.position();
  return {position.x, position.y, position.z};
}

const char* StateName(StateCrewmate state) {
  switch (state) {
    case StateCrewmate::UnSelect:
      return "UnSelect";
    case StateCrewmate::Select:
      return "Select";
    case StateCrewmate::Die:
      return "Die";
    case StateCrewmate::Complete:
      return "Complete";
  }
  // Reached only by a value that no case lists. Without a default label the compiler can still
  // warn about an enumerator left out of the switch.
  return "other";
}

nlohmann::ordered_json Crewmates(const LevelController& level) {
  // Made an array explicitly: a default-constructed value is null, and an empty list would then be
  // written as null instead of [].
  nlohmann::ordered_json crewmates = nlohmann::ordered_json::array();
  for (const auto& crewmate : level.Crewmates) {
    // A crewmate destroyed with its objects has nothing left to show
    if (!crewmate) continue;
    crewmates.push_back({{"name", crewmate->name()},
                         {"state", StateName(crewmate->State)},
                         {"active", crewmate->gameObject().activeInHierarchy()},
                         {"position", Position(crewmate->transform())}});
  }
  return crewmates;
}

nlohmann::ordered_json Imposters(const LevelController& level) {
  nlohmann::ordered_json imposters = nlohmann::ordered_json::array();
  for (const auto& imposter : level.Imposters) {
    // Skipped entries leave no gap, so an index in the output need not match the index in
    // level.Imposters.
    if (!imposter) continue;
    imposters.push_back({{"name", imposter->name()},
                         {"dead", imposter->IsDie},
                         {"active", imposter->gameObject().activeInHierarchy()},
                         {"position", Position(imposter->transform())}});
  }
  return imposters;
}

}  // namespace

nlohmann::ordered_json GameState() {
  // Setting all keys first also fixes their order, since ordered_json keeps insertion order and
  // the later assignments replace values in place.
  nlohmann::ordered_json state = {{"level", nullptr},
                                  {"gold", nullptr},
                                  {"crowd", nullptr},
                                  {"crewmates", nlohmann::ordered_json::array()},
                                  {"imposters", nlohmann::ordered_json::array()}};
  // Progress comes from the profile, not the level, so it is filled in even when the function
  // returns early below.
  if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
    state["level"] = manager->PlayerProfile->ResourceProfile.Level;
    state["gold"] = manager->PlayerProfile->ResourceProfile.Gold;
  }
  auto controller = GameController::Instance();
  LevelController* level = controller ? controller->CurrentLevel.get() : nullptr;
  if (!level) return state;
  if (level->CrowdController) {
    state["crowd"] = {{"position", Position(level->CrowdController->transform())}};
  }
  state["crewmates"] = Crewmates(*level);
  state["imposters"] = Imposters(*level);
  return state;
}

bool WriteGameState(const std::filesystem::path& file) {
  std::string error;
  engine::OutputFile out = engine::OpenOutputFile(file, error);
  if (out) {
    // With the replace handler, invalid UTF-8 in an object's name becomes the replacement
    // character; the default handler would throw.
    const std::string text =
        GameState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (std::fputs(text.c_str(), out.get()) < 0) error = std::strerror(errno);
    // Closed before the check: a full disk often shows only when the buffer is written out
    if (engine::CloseOutputFile(out, error) && error.empty()) return true;
  }
  engine::Log::Error(fmt::format("Cannot write the state to '{}': {}", file.string(), error));
  return false;
}

}  // namespace app
