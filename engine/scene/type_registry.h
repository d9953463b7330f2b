// The component and asset types that content may name, each with its one field declaration
// (a `Reflect(visitor)` member template) driving loading, cloning and the inspector.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/field_reader.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/message_table.h"

namespace engine {

class Asset;
class Component;

template <class T>
concept HasFields = requires(T& value, FieldReader& reader, FieldWriter& writer) {
  value.Reflect(reader);
  value.Reflect(writer);
};

class TypeRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::unique_ptr<Object>()> create;
    std::function<void(Object&, FieldReader&)> read;
    std::function<void(const Object&, FieldWriter&)> write;
    bool isAsset = false;
    // Components only: the operations their Reflect declares with v.Message
    MessageTable messages;
  };

  // `check` runs on each T read from content, after its fields: for what its fields alone cannot
  // tell, as names that only the world knows; it reports through the reader
  template <class T>
  void Register(std::string name, std::function<void(T&, FieldReader&)> check = {}) {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                  "content can only name component and asset types");
    Entry entry;
    entry.name = name;
    entry.create = [] { return std::make_unique<T>(); };
    entry.read = [check = std::move(check)](Object& object, FieldReader& reader) {
      if constexpr (HasFields<T>) static_cast<T&>(object).Reflect(reader);
      if (check) check(static_cast<T&>(object), reader);
    };
    if constexpr (HasFields<T>) {
      entry.write = [](const Object& object, FieldWriter& writer) {
        const_cast<T&>(static_cast<const T&>(object)).Reflect(writer);
      };
    } else {
      entry.write = [](const Object&, FieldWriter&) {};
    }
    entry.isAsset = std::is_base_of_v<Asset, T>;
    if constexpr (std::is_base_of_v<Component, T> &&
                  requires(T & value, MessageCollector<T> & collector) {
                    value.Reflect(collector);
                  }) {
      MessageCollector<T> collector(entry.messages);
      T().Reflect(collector);
    }
    byType_[std::type_index(typeid(T))] = name;
    byName_[std::move(name)] = std::move(entry);
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(const std::type_info& type) const;
  // The registered name of a type, else its C++ name without namespaces; for messages
  std::string DisplayName(const std::type_info& type) const;

 private:
  std::map<std::string, Entry, std::less<>> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace engine
