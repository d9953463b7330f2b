// Two worlds in one process, each with its house-ad network and its vendor SDKs: neither finds
// the other's, and either may go first without leaving the other a dangling pointer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "sdk/ads/register_ads_sdk_types.h"
#include "sdk/services.h"

namespace {

// One world with its network and its SDKs, made as a run makes them
struct Side {
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}});
  sdk::AdMediationSdk* network = nullptr;
  std::unique_ptr<sdk::Services> services;

  Side() {
    sdk::RegisterAdsSdkTypes(world->types());
    network = &sdk::AdMediationSdk::Of(*world);
    services = std::make_unique<sdk::Services>(sdk::ServicesSettings{}, *world);
  }

  void ExpectItsOwn() const {
    EXPECT_EQ(sdk::AdMediationSdk::Find(*world), network);
    EXPECT_EQ(&sdk::AdMediationSdk::Of(*world), network) << "no second network is made";
    EXPECT_EQ(sdk::Services::Of(*world), services.get());
  }

  // The SDKs go before their world, as the program lets them
  void Destroy() {
    services.reset();
    world.reset();
  }
};

TEST(WorldIsolationTest, EachWorldFindsItsOwnAdNetworkAndServices) {
  Side first;
  Side second;
  first.ExpectItsOwn();
  second.ExpectItsOwn();
  EXPECT_NE(first.network, second.network);
  EXPECT_NE(first.services.get(), second.services.get());
}

TEST(WorldIsolationTest, EitherWorldsSdksMayGoFirstAndTheOthersStayFoundUntilTheyGo) {
  for (bool newerGoesFirst : {false, true}) {
    SCOPED_TRACE(newerGoesFirst ? "the newer world goes first" : "the older world goes first");
    Side older;
    Side newer;
    Side& gone = newerGoesFirst ? newer : older;
    Side& kept = newerGoesFirst ? older : newer;

    gone.Destroy();
    kept.ExpectItsOwn();
    kept.world->Step(1.0f / 60.0f);

    kept.services.reset();
    EXPECT_EQ(sdk::Services::Of(*kept.world), nullptr);
    kept.world->DestroyImmediate(&kept.network->gameObject());
    EXPECT_EQ(sdk::AdMediationSdk::Find(*kept.world), nullptr);
    kept.Destroy();
  }
}

}  // namespace
