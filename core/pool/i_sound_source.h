// What the despawner needs of a sound source component: besides the engine's own audio source, a
// component that plays sound its own way implements this to be watched.
#pragma once

namespace Orvane::Core::Runtime::Pool {

class ISoundSource {
 public:
  virtual ~ISoundSource() = default;
  virtual bool isPlaying() const = 0;
};

}  // namespace Orvane::Core::Runtime::Pool
