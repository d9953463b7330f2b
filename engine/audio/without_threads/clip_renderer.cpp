// The browser build's clip renderer: a page has no threads, so a clip is rendered as it is queued
#include "engine/audio/clip_renderer.h"

#include "engine/audio/audio_clip.h"

namespace engine {

struct ClipRenderer::Worker {};

ClipRenderer::ClipRenderer() = default;

ClipRenderer::~ClipRenderer() = default;

void ClipRenderer::Queue(AudioClip& clip) {
  clip.Samples();
}

void ClipRenderer::EndFrame() {}

}  // namespace engine
