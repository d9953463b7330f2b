// Counts a whole number down by one every second; while paused it stands still on iOS only.
#pragma once

#include <cstdint>

#include "core/process/count_down_counter.h"
#include "core/process/multicast_callback.h"
#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

class CountDownProcessPause : public Process {
 public:
  CountDownProcessPause() : CountDownProcessPause(0, 0) {}
  CountDownProcessPause(int32_t startNumber, int32_t endNumber)
      : counter_(startNumber, endNumber) {}

  // Called with the start number at launch and with every lower number as it is reached
  MulticastCallback<int32_t> TimeUpdateCallback;

  void SetInfo(int32_t startNumber, int32_t endNumber) { counter_.SetInfo(startNumber, endNumber); }

  int32_t startNumber() const { return counter_.startNumber(); }
  int32_t endNumber() const { return counter_.endNumber(); }
  float timer() const { return counter_.timer(); }
  bool isPause() const { return isPause_; }
  int32_t Current() const { return counter_.Current(); }

  // Counts regardless of the pause flag except on iOS
  void Update(float dt) override;
  void Pause(bool isPause) override { isPause_ = isPause; }
  void OnBegin() override;
  // Current becomes the end number, without a callback
  void OnTerminate() override { counter_.Finish(); }

 protected:
  virtual void TimedUpdate() { TimeUpdateCallback.Invoke(counter_.Current()); }

 private:
  CountDownCounter counter_;
  bool isPause_ = false;
};

}  // namespace Orvane::Core::Runtime::Process
