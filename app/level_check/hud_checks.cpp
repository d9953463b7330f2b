/*
 * Loads the game scene's camera and HUD once, then projects each crewmate, pickup, plate and guard
 * through them and reports an error for each one that lands under an element of the top strip.
 */
#include "app/level_check/hud_checks.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/level_check/level_places.h"
#include "app/level_check/level_report.h"
#include "app/level_check/play_view.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace app {

void CheckHudCover(engine::World& world, const LevelPlaces& places, LevelReport& report) {
  std::string error;
  const std::unique_ptr<PlayView> view = PlayView::Load(world, error);
  // A view that fails to load says nothing about the level itself, so it costs one warning and
  // ends the check.
  if (!view) {
    report.Warning(*places.crowd, "what the HUD covers cannot be checked: " + error);
    return;
  }
  const glm::ivec2 screen = engine::Renderer::ScreenSizeOf(world);
  // Ships are not among these lists, so one under the strip goes unreported.
  for (const auto* list : {&places.crewmates, &places.pickups, &places.plates, &places.guards}) {
    for (const Place& place : *list) {
      if (const auto covered = view->UnderStrip(places.start, place.at)) {
        report.Error(
            *place.about,
            fmt::format("is under the HUD's top strip ({}) as play starts, at {:.0f}, "
                        "{:.0f} of the {} × {} screen",
                        covered->element->path, covered->at.x, covered->at.y, screen.x, screen.y));
      }
    }
  }
}

}  // namespace app
