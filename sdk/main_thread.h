// How an SDK hands a completion to the game's main thread: the caller passes a function that
// queues a callable there (the world's main-thread queue, or one a test drains itself).
#pragma once

#include <functional>

namespace sdk {

using MainThreadPost = std::function<void(std::function<void()>)>;

}  // namespace sdk
