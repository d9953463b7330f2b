// Shared pieces of the pool tests: a world with the pool types registered, probes that record what
// pooled copies are told, and object templates built in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/fp_universal_despawner.h"
#include "core/pool/i_fast_pool_item.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace pool_test {

using namespace Orvane::Core::Runtime::Pool;
using nlohmann::json;

// "object:probe:event:active|inactive" for every notification, in arrival order
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> entries;
  return entries;
}

inline void Record(const engine::Component& probe, const char* kind, const char* event) {
  Journal().push_back(probe.name() + ":" + kind + ":" + event + ":" +
                      (probe.gameObject().activeInHierarchy() ? "active" : "inactive"));
}

// Told through IFastPoolItem only
class InterfaceProbe : public engine::Component, public IFastPoolItem {
 public:
  void OnFastInstantiate() override { Record(*this, "Interface", "in"); }
  void OnFastDestroy() override { Record(*this, "Interface", "out"); }
};

// Told by name only
class MessageProbe : public engine::Component {
 public:
  void OnFastInstantiate() { Record(*this, "Message", "in"); }
  void OnFastDestroy() { Record(*this, "Message", "out"); }

  template <class V>
  void Reflect(V& v) {
    v.Message("OnFastInstantiate", &MessageProbe::OnFastInstantiate);
    v.Message("OnFastDestroy", &MessageProbe::OnFastDestroy);
  }
};

class PoolFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  PoolFixture() : root_(world_.CreateGameObject("Root").transform()) {
    Journal().clear();
    world_.types().Register<InterfaceProbe>("InterfaceProbe");
    world_.types().Register<MessageProbe>("MessageProbe");
    world_.types().Register<FastPoolManager>("FastPoolManager");
    world_.types().Register<FPUniversalDespawner>("FPUniversalDespawner");
  }

  // An object template named `name` whose root has `components`; by default both probes on the
  // root and on its one child "Spark"
  engine::Template& MakeTemplate(const std::string& name, json components = ProbeList()) {
    json root = {{"name", name},
                 {"components", components},
                 {"children", json::array({{{"name", "Spark"}, {"components", ProbeList()}}})}};
    auto& made = *templates_.emplace_back(
        std::make_unique<engine::Template>(name + ".json", json::array({root}), false));
    made.SetName(name);
    return made;
  }

  // Content names templates through the resources, which then own them
  void AddToResources(const std::string& name) {
    auto asset =
        std::make_unique<engine::Template>(name + ".json", MakeTemplate(name).roots(), false);
    asset->SetName(name);
    world_.resources().Add(std::move(asset));
  }

  static json ProbeList() {
    return json::array({{{"type", "InterfaceProbe"}}, {{"type", "MessageProbe"}}});
  }

  FastPoolManager& MakeManager(const std::string& name = "PoolManager") {
    return world_.CreateGameObject(name).AddComponent<FastPoolManager>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Step(kStep);
  }

  engine::World world_;
  engine::Transform& root_;
  std::vector<std::unique_ptr<engine::Template>> templates_;
};

}  // namespace pool_test
