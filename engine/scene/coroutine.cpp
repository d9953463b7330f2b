/*
 * Runs coroutines for components, with the scheduler's entries_ holding the suspended frames.
 * Start runs a routine to its first wait and stores it if it has more to do; the frame and
 * end-of-frame passes then resume the entries that are due. The awaiters only write a RoutineWait
 * into the promise, and Run fixes the time or frame it counts from. A null owner marks an entry as
 * finished, and RemoveFinished destroys its frame once no routine is running.
 */
#include "engine/scene/coroutine.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle caller) {
  auto& callerPromise = caller.promise();
  // Taken before the move below gives the child's frame away. The shared flag outlives that frame,
  // which is destroyed after the child ends.
  std::shared_ptr<bool> done = handle_.promise().done;
  callerPromise.wait = {};
  callerPromise.wait.kind = RoutineWait::Kind::Routine;
  callerPromise.wait.childDone = done;
  if (callerPromise.scheduler && callerPromise.owner) {
    // The child gets the caller's owner, so StopAll or switching the object off ends both.
    callerPromise.scheduler->Start(*callerPromise.owner, std::move(*this));
  } else {
    *done = true;
  }
  // A child that ended without waiting lets the caller go straight on, as after a call
  return !*done;
}

namespace {

void SetWait(Routine::Handle handle, RoutineWait::Kind kind, double seconds = 0.0) {
  RoutineWait& wait = handle.promise().wait;
  // Clears what the last wait left, since End compares childDone without looking at the kind.
  wait = {};
  wait.kind = kind;
  wait.seconds = seconds;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait::Kind::NextFrame);
}
void WaitForSeconds::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait::Kind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait::Kind::RealtimeSeconds, seconds);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait::Kind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait::Kind::Until);
  handle.promise().wait.condition = condition;
}

CoroutineScheduler::~CoroutineScheduler() {
  for (Entry& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

CoroutineId CoroutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  handle.promise().scheduler = this;
  handle.promise().owner = &owner;
  Entry entry{nextId_++, &owner, owner.LivenessToken(), handle};
  CoroutineId id(entry.id);
  // A routine runs at once up to its first wait, like a plain call
  if (!Run(entry)) {
    handle.destroy();
    return id;
  }
  entries_.push_back(entry);
  return id;
}

void CoroutineScheduler::Stop(CoroutineId id) {
  for (Entry& entry : entries_) {
    if (entry.id == id.Value() && entry.handle) {
      // The frame of a running routine cannot be destroyed from inside itself; the pass drops it
      entry.owner = nullptr;
    }
  }
  RemoveFinished();
}

void CoroutineScheduler::StopAll(const Component& owner) {
  for (Entry& entry : entries_) {
    // A stored routine that stops itself this way still runs on to its next wait.
    if (entry.owner == &owner) entry.owner = nullptr;
  }
  RemoveFinished();
}

bool CoroutineScheduler::IsDue(const RoutineWait& wait, bool endOfFrame) const {
  using Kind = RoutineWait::Kind;
  if (endOfFrame) return wait.kind == Kind::EndOfFrame;
  switch (wait.kind) {
    case Kind::None:
      return true;
    case Kind::NextFrame:
      return time_.frameCount > wait.frame;
    case Kind::Seconds:
      return time_.time >= wait.until;
    case Kind::RealtimeSeconds:
      return time_.unscaledTime >= wait.until;
    case Kind::EndOfFrame:
      return false;
    case Kind::Until:
      return wait.condition();
    case Kind::Routine:
      return *wait.childDone;
  }
  return true;
}

bool CoroutineScheduler::Run(Entry& entry) {
  Routine::Handle handle = entry.handle;
  ++resumeDepth_;
  handle.resume();
  --resumeDepth_;
  auto& promise = handle.promise();
  if (promise.error) {
    ReportFailure(promise.error);
    return false;
  }
  if (handle.done()) return false;
  RoutineWait& wait = promise.wait;
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      // Counted from the moment of suspension: at time 2.0 a wait of 0.5 gives 2.5, and the first
      // frame pass at or after that resumes it.
      wait.until = time_.time + wait.seconds;
      break;
    case RoutineWait::Kind::RealtimeSeconds:
      wait.until = time_.unscaledTime + wait.seconds;
      break;
    case RoutineWait::Kind::NextFrame:
      wait.frame = time_.frameCount;
      break;
    default:
      break;
  }
  return true;
}

void CoroutineScheduler::ReportFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    Log::Error(std::string("Routine failed: ") + failure.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown error");
  }
}

bool CoroutineScheduler::IsLive(const Entry& entry) {
  // The liveness flag is read before the owner is followed, as the pointer may outlast the
  // component. The component's enabled flag plays no part here.
  return entry.owner && entry.ownerLiveness->alive && entry.owner->gameObject().activeInHierarchy();
}

void CoroutineScheduler::Advance(size_t index) {
  // A copy, because the routine may start others, and growing entries_ would leave a reference
  // dangling.
  Entry entry = entries_[index];
  if (!Run(entry)) End(index);
}

void CoroutineScheduler::End(size_t index) {
  // Clearing the owner first keeps the loop below from resuming the ended routine.
  entries_[index].owner = nullptr;
  std::shared_ptr<bool> done = entries_[index].handle.promise().done;
  *done = true;
  // Whoever awaited the routine goes on at once, wherever it sits in the pass
  for (size_t i = 0; i < entries_.size(); ++i) {
    // If A awaits B and B awaits C, the end of C resumes B, and should B end too, its own End
    // resumes A.
    if (IsLive(entries_[i]) && entries_[i].handle.promise().wait.childDone == done) Advance(i);
  }
}

void CoroutineScheduler::Resume(bool endOfFrame) {
  // Routines started during the pass wait for the next one; indices stay valid because
  // finished entries are only removed after the pass
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!IsLive(entries_[i])) {
      // A routine whose object is found inactive is dropped, not paused: activating the object
      // again does not bring it back.
      entries_[i].owner = nullptr;
      continue;
    }
    bool due = false;
    try {
      due = IsDue(entries_[i].handle.promise().wait, endOfFrame);
    } catch (...) {
      // A wait condition that throws fails its routine, like a throw inside it
      ReportFailure(std::current_exception());
      End(i);
      continue;
    }
    if (due) Advance(i);
  }
  RemoveFinished();
}

void CoroutineScheduler::ResumeFramePass() {
  Resume(false);
}
void CoroutineScheduler::ResumeEndOfFramePass() {
  Resume(true);
}

void CoroutineScheduler::RemoveFinished() {
  // Run still uses the frame and its callers still use indices after a resume returns, so removal
  // waits for a later call.
  if (resumeDepth_ > 0) return;
  std::erase_if(entries_, [](Entry& entry) {
    if (entry.owner) return false;
    entry.handle.destroy();
    return true;
  });
}

}  // namespace engine
