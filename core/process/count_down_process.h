// Counts a whole number down by one every second, and takes off the whole seconds the
// application spent paused in the background.
#pragma once

#include <cstdint>

#include "core/process/count_down_counter.h"
#include "core/process/multicast_callback.h"
#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

// Pause(true) when the application goes to the background and Pause(false) when it returns;
// the time away is read from the tamper-resistant clock, so changing the device's clock meanwhile
// gains or loses nothing
class CountDownProcess : public Process {
 public:
  CountDownProcess() : CountDownProcess(0, 0) {}
  CountDownProcess(int32_t startNumber, int32_t endNumber) : counter_(startNumber, endNumber) {}

  // Called with the start number at launch and with every lower number as it is reached; not
  // for a jump on resuming
  MulticastCallback<int32_t> TimeUpdateCallback;

  void SetInfo(int32_t startNumber, int32_t endNumber) { counter_.SetInfo(startNumber, endNumber); }

  int32_t startNumber() const { return counter_.startNumber(); }
  int32_t endNumber() const { return counter_.endNumber(); }
  float timer() const { return counter_.timer(); }
  // Whole seconds of the last pause
  float pausedDuration() const { return pausedDuration_; }
  // Seconds since 2015-01-01 local time when the pending pause began; 0 when none is pending
  int64_t startPauseTime() const { return startPauseTime_; }
  int32_t Current() const { return counter_.Current(); }

  // Once it has ended (a resume may end it) the count stays where it is
  void Update(float dt) override;
  // Resuming takes the whole seconds away off Current, never below the end number, and ends the
  // count when they reach it
  void Pause(bool isPause) override;
  void OnBegin() override;
  // Current becomes the end number, without a callback
  void OnTerminate() override { counter_.Finish(); }

 protected:
  virtual void TimedUpdate() { TimeUpdateCallback.Invoke(counter_.Current()); }

 private:
  CountDownCounter counter_;
  float pausedDuration_ = 0.0f;
  int64_t startPauseTime_ = 0;
};

}  // namespace Orvane::Core::Runtime::Process
