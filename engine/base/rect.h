// An axis-aligned rectangle given by its lower-left corner and its size.
#pragma once

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
