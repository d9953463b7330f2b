/*
 * Renders queued clips on one worker thread. Queue gives the clip and the worker a shared
 * PendingSamples, and EndFrame starts or wakes the thread once a frame has passed without new
 * clips. The mutex guards the queue and the stop flag.
 */
#include "engine/audio/clip_renderer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/pending_samples.h"

namespace engine {

struct ClipRenderer::Worker {
  enum class Queued { None, ThisFrame, LastFrame };

  // Read and written on the main thread only
  Queued queued = Queued::None;
  std::mutex mutex;
  std::condition_variable woken;
  std::deque<std::shared_ptr<PendingSamples>> queue;
  bool stopping = false;
  // Started for the first clips, so that a world without sounds has no thread
  std::thread thread;

  void Run() {
    for (;;) {
      std::shared_ptr<PendingSamples> next;
      {
        std::unique_lock lock(mutex);
        woken.wait(lock, [this] { return stopping || !queue.empty(); });
        // Checked before the queue, so shutting down drops what is still waiting.
        if (stopping) return;
        next = std::move(queue.front());
        queue.pop_front();
      }
      // Runs outside the lock, so Queue need not wait for a render to finish.
      next->Render();
    }
  }
};

ClipRenderer::ClipRenderer() : worker_(std::make_unique<Worker>()) {}

ClipRenderer::~ClipRenderer() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  worker_->woken.notify_one();
  if (worker_->thread.joinable()) worker_->thread.join();
}

void ClipRenderer::Queue(AudioClip& clip) {
  if (clip.rendered_ || clip.pending_) return;
  clip.pending_ = std::make_shared<PendingSamples>(clip.synth);
  std::lock_guard lock(worker_->mutex);
  worker_->queue.push_back(clip.pending_);
  worker_->queued = Worker::Queued::ThisFrame;
}

void ClipRenderer::EndFrame() {
  using Queued = Worker::Queued;
  if (worker_->queued == Queued::None) return;
  // Clips queued in frame 5 are held at its end and released at the end of frame 6, unless frame 6
  // queues more.
  if (worker_->queued == Queued::ThisFrame) {
    worker_->queued = Queued::LastFrame;
    return;
  }
  worker_->queued = Queued::None;
  if (!worker_->thread.joinable()) {
    // The raw pointer stays valid because the destructor joins the thread before worker_ is freed.
    worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
  }
  worker_->woken.notify_one();
}

}  // namespace engine
