/*
 * Writes the two end labels, then gives each marker the room number Min plus its index to settle
 * its visibility and colour.
 */
#include "ui/room_ui.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"

void RoomUI::SetInfo(int _min, int _max, int _current) {
  Min = _min;
  Max = _max;
  Current = _current;
  if (txtMinRoom) txtMinRoom->text = fmt::format("{0}R", Min);
  if (txtMaxRoom) txtMaxRoom->text = fmt::format("{0}R", Max);
  // Wide enough that no pair of room numbers overflows
  const int64_t roomCount = int64_t{Max} - Min + 1;
  // Min 5, Max 8 and Current 6 show four markers coloured C1, C2, C3, C3; a Max below Min hides
  // them all.
  for (size_t i = 0; i < rooms.size(); ++i) {
    engine::UIImage* marker = rooms[i].get();
    if (!marker) continue;
    const int64_t index = static_cast<int64_t>(i);
    const bool shown = index < roomCount;
    marker->gameObject().SetActive(shown);
    if (!shown) continue;
    const int64_t room = Min + index;
    marker->color = room < Current ? C1 : room == Current ? C2 : C3;
  }
}
