// Frame time as the game sees it: scaled and unscaled deltas, the time scale and the frame count.
#pragma once

namespace engine {

struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  // A hitch longer than this is not passed on to game code in one piece
  float maximumDeltaTime = 1.0f / 3.0f;
  float fixedDeltaTime = 0.02f;
  double time = 0.0;
  double unscaledTime = 0.0;
  long long frameCount = 0;
};

}  // namespace engine
