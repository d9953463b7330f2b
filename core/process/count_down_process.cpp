// The once-a-second count and the catch-up after a pause.
#include "core/process/count_down_process.h"

#include <algorithm>

#include "core/utils/tamper_resistant_clock.h"
#include "core/utils/time_utils.h"

namespace Orvane::Core::Runtime::Process {

namespace {

int64_t NowInSeconds() {
  using Utils::TimeUtils;
  return TimeUtils::ConvertToTimeInSecondLong(
      Utils::TamperResistantClock::Current().GetCurrentDateTime());
}

}  // namespace

void CountDownProcess::Update(float dt) {
  // A resume that reached the end leaves the process ended but listed until the next pass, which
  // must not count it below the end
  if (State() != ProcessState::STARTED) return;
  if (!counter_.Tick(dt)) return;
  TimedUpdate();
  if (!counter_.NextSecond()) Terminate();
}

void CountDownProcess::Pause(bool isPause) {
  if (isPause) {
    startPauseTime_ = NowInSeconds();
    return;
  }
  if (startPauseTime_ <= 0) return;
  // A local reading that went back (the repeated hour when daylight saving time ends) counts as no
  // time away rather than adding to the count
  const int64_t away = std::max<int64_t>(0, NowInSeconds() - startPauseTime_);
  pausedDuration_ = static_cast<float>(away);
  // A second resume without a new pause must not take the same time off again
  startPauseTime_ = 0;
  const int64_t reached = int64_t{counter_.Current()} - away;
  counter_.SetCurrent(static_cast<int32_t>(std::max<int64_t>(counter_.endNumber(), reached)));
  if (counter_.endNumber() >= reached) Terminate();
}

void CountDownProcess::OnBegin() {
  counter_.Begin();
  pausedDuration_ = 0.0f;
  startPauseTime_ = 0;
  TimeUpdateCallback.Invoke(counter_.startNumber());
}

}  // namespace Orvane::Core::Runtime::Process
