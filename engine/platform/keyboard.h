// The keyboard as components see it: which keys went down this frame. The input router feeds it
// and the world forgets the frame's presses at the end of every step.
#pragma once

#include <set>

#include "engine/base/input_event.h"

namespace engine {

class Keyboard {
 public:
  // A down for a key that is already held is no new press
  void SetKey(Key key, bool down);
  // From the press until the end of the world step that follows it
  bool GetKeyDown(Key key) const { return pressed_.contains(key); }

 private:
  friend class World;

  void EndFrame() { pressed_.clear(); }

  std::set<Key> held_;
  std::set<Key> pressed_;
};

}  // namespace engine
