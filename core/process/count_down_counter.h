// The whole number that the count-down processes lower by one every second.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Process {

class CountDownCounter {
 public:
  CountDownCounter(int32_t startNumber, int32_t endNumber)
      : startNumber_(startNumber), endNumber_(endNumber) {}

  void SetInfo(int32_t startNumber, int32_t endNumber) {
    startNumber_ = startNumber;
    endNumber_ = endNumber;
  }

  int32_t startNumber() const { return startNumber_; }
  int32_t endNumber() const { return endNumber_; }
  // Seconds since the last tick
  float timer() const { return timer_; }
  int32_t Current() const { return current_; }
  void SetCurrent(int32_t current) { current_ = current; }

  // Back to the start number, at the beginning of a second
  void Begin() {
    timer_ = 0.0f;
    current_ = startNumber_;
  }
  // Adds dt; true when a whole second has passed, which lowers Current by one. A count that
  // starts at or below its end number stays where it is rather than passing the end.
  bool Tick(float dt) {
    timer_ += dt;
    if (timer_ < 1.0f) return false;
    if (current_ > endNumber_) --current_;
    return true;
  }
  // After a tick: true, and a new second begins, while Current is still above the end number.
  // The time beyond the second just ended is dropped.
  bool NextSecond() {
    if (current_ <= endNumber_) return false;
    timer_ = 0.0f;
    return true;
  }
  void Finish() { current_ = endNumber_; }

 private:
  int32_t startNumber_;
  int32_t endNumber_;
  float timer_ = 0.0f;
  int32_t current_ = 0;
};

}  // namespace Orvane::Core::Runtime::Process
