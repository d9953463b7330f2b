// The once-a-second count that an iOS pause holds.
#include "core/process/count_down_process_pause.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Orvane::Core::Runtime::Process {

namespace {
#if defined(__APPLE__) && TARGET_OS_IOS
constexpr bool kPauseHoldsTheCount = true;
#else
constexpr bool kPauseHoldsTheCount = false;
#endif
}  // namespace

void CountDownProcessPause::Update(float dt) {
  // Returning before the tick keeps the part of the second already counted.
  if (isPause_ && kPauseHoldsTheCount) return;
  if (!counter_.Tick(dt)) return;
  TimedUpdate();
  // Counting from 3 to 0, the third tick reports 0, then NextSecond returns false and the process
  // ends.
  if (!counter_.NextSecond()) Terminate();
}

void CountDownProcessPause::OnBegin() {
  // Reset first, so a callback reading Current sees the start number.
  counter_.Begin();
  TimeUpdateCallback.Invoke(counter_.startNumber());
}

}  // namespace Orvane::Core::Runtime::Process
