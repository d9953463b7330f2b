// The singleton base for managers whose designer-set data holds dictionaries. Every component's
// fields can hold them here, so it behaves exactly as Singleton and shares its instance slot.
#pragma once

#include "core/singleton/singleton.h"

namespace Orvane::Core::Runtime::Singleton {

template <class T>
class SerializedSingleton : public Singleton<T> {};

}  // namespace Orvane::Core::Runtime::Singleton
