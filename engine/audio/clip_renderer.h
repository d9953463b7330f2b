// Renders sound clips ahead of their first play, off the main thread: one worker renders the clips
// queued, in their order, while the game goes on, so that loading a scene does not wait for its
// sounds. A sound is never skipped for not being ready: a clip played before the worker reached it
// is rendered at once by the caller, and one the worker is rendering is waited for. The browser
// build has no threads; there a clip is rendered as it is queued, as the game loads.
#pragma once

#include <memory>

namespace engine {

class AudioClip;

class ClipRenderer {
 public:
  ClipRenderer();
  // Stops after the clip under way; a clip it did not reach renders when it is first played
  ~ClipRenderer();
  ClipRenderer(const ClipRenderer&) = delete;
  ClipRenderer& operator=(const ClipRenderer&) = delete;

  // A clip rendered or queued already is left as it is
  void Queue(AudioClip& clip);
  // Called at the end of every frame: the worker starts, or is woken, at the end of the frame
  // after the one that queued clips. That frame is often a scene's load, long already, and on a
  // single core the worker's first turn would lengthen it further.
  void EndFrame();

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
