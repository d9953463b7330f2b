/*
 * Turns C++ type names into readable text for error messages and hands out instance ids from one
 * process-wide atomic counter that starts at 1.
 */
#include "engine/scene/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace engine {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

int Object::NextInstanceID() {
  static std::atomic<int> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

MissingReferenceError::MissingReferenceError(const std::type_info& type)
    : std::runtime_error("The object of type '" + DemangledName(type) +
                         "' has been destroyed but you are still trying to access it.") {}

}  // namespace engine
