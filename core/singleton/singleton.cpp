/*
 * Turns a type's demangled name into the dotted form used in the singleton messages and object
 * names, so A::B becomes A.B.
 */
#include "core/singleton/singleton.h"

namespace Orvane::Core::Runtime::Singleton {

std::string SingletonTypeName(const std::type_info& type) {
  std::string name = engine::DemangledName(type);
  std::string dotted;
  dotted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      // With the loop's own step, this passes both colons.
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace Orvane::Core::Runtime::Singleton
