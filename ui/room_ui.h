// A row of room markers from the first to the last room number, each coloured by whether its room
// lies before, at or after the current one.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class RoomUI : public engine::Component {
 public:
  glm::vec4 C1{1.0f};
  glm::vec4 C2{1.0f};
  glm::vec4 C3{1.0f};
  std::vector<engine::Ref<engine::UIImage>> rooms;
  engine::Ref<engine::Text> txtMinRoom;
  engine::Ref<engine::Text> txtMaxRoom;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Current = 0;

  // Markers past the last room are hidden
  void SetInfo(int _min, int _max, int _current);

  template <class V>
  void Reflect(V& v) {
    v("C1", C1);
    v("C2", C2);
    v("C3", C3);
    v("rooms", rooms);
    v("txtMinRoom", txtMinRoom);
    v("txtMaxRoom", txtMaxRoom);
    v("Min", Min);
    v("Max", Max);
    v("Current", Current);
  }
};
