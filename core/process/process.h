// Base of the cooperative timed tasks that a ProcessManager advances once per pass.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/process/multicast_callback.h"
#include "core/process/process_state.h"

namespace Orvane::Core::Runtime::Process {

// A subclass implements the four lifecycle operations and ends itself from Update with Terminate
// (normal end) or Cancel (abandoned); the manager then retires it at the end of the pass
class Process {
 public:
  using OnTerminateCallback = std::function<void()>;

  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  virtual ~Process() = default;

  // Called in the order added when the manager handles a normal termination
  MulticastCallback<> TerminateCallback;

  ProcessState State() const { return state_; }
  // Launched in this order when this process terminates normally
  const std::vector<std::shared_ptr<Process>>& Attached() const { return attached_; }

  // Sets STARTED, then calls OnBegin
  void Start();
  // Only marks the state; the manager's next pass handles the termination
  void Terminate() { state_ = ProcessState::TERMINATED; }
  void Cancel();
  void InvokeTerminateCallback() const { TerminateCallback.Invoke(); }
  // Neither duplicates nor the successor's state are checked; a null process is ignored
  void Attach(std::shared_ptr<Process> process);

  virtual void Update(float dt) = 0;
  // Told when the manager is paused or resumed
  virtual void Pause(bool isPause) = 0;
  // Called once at launch, after the state became STARTED
  virtual void OnBegin() = 0;
  // Called once by the manager when it handles a normal termination, before the callbacks
  virtual void OnTerminate() = 0;

 protected:
  Process();
  // For processes that are set up again and reused: a new run starts without chained successors
  void ClearAttached() { attached_.clear(); }

 private:
  ProcessState state_ = ProcessState::CREATED;
  std::vector<std::shared_ptr<Process>> attached_;
};

}  // namespace Orvane::Core::Runtime::Process
