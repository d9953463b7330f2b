// The named operations a component type declares beside its fields, collected once per
// registered type so that objects can be sent a message by name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene/object.h"

namespace engine {

// Operation name -> call on an object of the registered type
using MessageTable = std::map<std::string, std::function<void(Object&)>, std::less<>>;

// A visitor for `Reflect`: fields pass by, each `v.Message(name, &T::Operation)` is recorded
template <class T>
class MessageCollector {
 public:
  explicit MessageCollector(MessageTable& table) : table_(table) {}

  template <class F>
  void operator()(const char* /*name*/, const F& /*field*/) {}

  template <class U>
  void Message(const char* name, void (U::*operation)()) {
    table_[name] = [operation](Object& object) { (static_cast<T&>(object).*operation)(); };
  }

 private:
  MessageTable& table_;
};

}  // namespace engine
