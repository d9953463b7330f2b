// What the despawner needs of a sound source component. The engine has no sound sources yet, so
// a component that plays sound implements this to be watched.
#pragma once

namespace Orvane::Core::Runtime::Pool {

class ISoundSource {
 public:
  virtual ~ISoundSource() = default;
  virtual bool isPlaying() const = 0;
};

}  // namespace Orvane::Core::Runtime::Pool
