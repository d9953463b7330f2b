// Tests for content templates: field loading, references, assets, nested instances with
// overrides, cloning live objects, and how bad content is reported.
#include "engine/scene/template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <glm/gtx/io.hpp>
#include <string>
#include <vector>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/scene/describe.h"
#include "engine/scene/template_builder.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "tests/support/rotation_matcher.h"

namespace engine {
namespace {

using test_support::SameRotation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Resource names in these tests are bare file names; the files may sit in subfolders such as
// errors and files, which appear in the logged paths.
const std::string kDir = CREW_ESCAPE_TEST_CONTENT_DIR "/engine/templates";

// One byte wide, like the small field of AllKinds, but it has to be loaded as an enum and not as a
// number field.
enum class Mood : std::uint8_t { Calm, Angry, Sleepy };

// A plain struct, neither component nor asset, that becomes loadable just by having Reflect.
// AllKinds uses it both alone and as a vector element.
struct Range {
  float low = 0.0f;
  float high = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("low", low);
    v("high", high);
  }
};

// The smallest useful asset: one field, whose default of 0 shows when its content was rejected.
class Badge : public Asset {
 public:
  int points = 0;

  template <class V>
  void Reflect(V& v) {
    v("points", points);
  }
};

// The general purpose component of these tests. The order of the calls in Reflect is visible from
// outside: the MisspeltField case expects the known fields listed as marker, value, speed, offset,
// badge, other, followed by type and enabled. Adding or moving a field here means changing that
// message.
class Probe : public Component {
 public:
  std::string marker;
  int value = 0;
  float speed = 0.0f;
  glm::vec3 offset{0.0f};
  Badge* badge = nullptr;
  Ref<GameObject> other;

  template <class V>
  void Reflect(V& v) {
    v("marker", marker);
    v("value", value);
    v("speed", speed);
    v("offset", offset);
    v("badge", badge);
    v("other", other);
  }
};

// Holds one field for each kind of value the loader handles. The defaults differ from what the
// Kinds template sets, so a field that was silently skipped fails its check.
class AllKinds : public Component {
 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  Mood mood = Mood::Calm;
  float speed = 0.0f;
  double weight = 0.0;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{0.0f};
  // The constructor takes the scalar part first, so this is the identity rotation.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<int> numbers;
  // A vector of bool hands out proxies instead of bool references, so a loader that fills elements
  // in place cannot treat it like the other vectors.
  std::vector<bool> switches;
  Range range;
  std::vector<Range> ranges;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<Probe> probe;
  Badge* badge = nullptr;
  std::vector<Badge*> badges;
  Material* material = nullptr;

  template <class V>
  void Reflect(V& v) {
    v("flag", flag);
    v("count", count);
    v("small", small);
    v("big", big);
    v("mood", mood);
    v("speed", speed);
    v("weight", weight);
    v("label", label);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("turn", turn);
    v("numbers", numbers);
    v("switches", switches);
    v("range", range);
    v("ranges", ranges);
    v("target", target);
    v("anchor", anchor);
    v("probe", probe);
    v("badge", badge);
    v("badges", badges);
    v("material", material);
  }
};

// Destruction is visible to the test, for assets that must outlive a replacement
class Tracked : public Asset {
 public:
  // The flag outlives the world that frees the asset
  explicit Tracked(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
  // The body runs before the members are released, so the flag can still be written here; the
  // test's own share of it keeps the value readable afterwards.
  ~Tracked() override { *destroyed_ = true; }

 private:
  std::shared_ptr<bool> destroyed_;
};

// Keeps the order of logging, so tests can compare the whole list and notice an extra message as
// well as a missing one.
std::vector<std::string> Messages(const LogCapture& log, LogLevel level) {
  std::vector<std::string> found;
  for (const auto& entry : log.Entries()) {
    if (entry.level == level) found.push_back(entry.message);
  }
  return found;
}

// Gives null both for a null object and for a path that leads nowhere, so the result of one lookup
// can be passed straight into another.
GameObject* Child(GameObject* object, std::string_view path) {
  Transform* found = object ? object->transform().Find(path) : nullptr;
  return found ? found->gameObject() : nullptr;
}

class TemplateTest : public ::testing::Test {
 protected:
  // Types are registered before a test loads content, because the loader finds components and
  // assets by these names.
  TemplateTest() {
    world.types().Register<Probe>("Probe");
    world.types().Register<AllKinds>("AllKinds");
    world.types().Register<Badge>("Badge");
  }

  // Null when the name does not load as a template. The error is then already in the log, where
  // the test can read it.
  GameObject* Instantiate(std::string_view name) {
    auto* source = world.resources().Load<Template>(name);
    return source ? world.Instantiate(*source) : nullptr;
  }

  // Field values as content would write them; every reference reads "ref"
  nlohmann::json Fields(const Component& component) {
    // Writing the same text for each reference hides which object it points at. An original and
    // its clone can then be compared by value, while their references are checked separately.
    FieldWriter writer([](const Object*) { return nlohmann::json("ref"); });
    // The typeid of the reference gives the component's real class, so the fields of the derived
    // type are written.
    world.types().Find(typeid(component))->write(component, writer);
    return writer.Result();
  }

  // Declared first: it must hear what the world logs while it starts
  LogCapture log;
  // The content folder is this suite's own, and the data folder is left empty.
  World world{WorldSettings{.contentDir = kDir, .dataDir = {}}};
};

// Warnings are checked as well as errors, so the Kinds template has to be accepted without
// complaint; the other tests that use it build on this.
TEST_F(TemplateTest, BuildsTheTreeWithObjectSettingsAndComponents) {
  GameObject* root = Instantiate("Kinds");
  ASSERT_NE(root, nullptr);
  EXPECT_THAT(Messages(log, LogLevel::Error), IsEmpty());
  EXPECT_THAT(Messages(log, LogLevel::Warning), IsEmpty());

  EXPECT_EQ(root->name(), "Kinds");
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_THAT(root->transform().localRotation(), SameRotation(QuatFromEulerDegrees({0, 90, 0})));
  EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
  ASSERT_EQ(root->transform().childCount(), 2u);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject()->name(), "Target");
  EXPECT_EQ(root->transform().GetChild(1)->gameObject()->name(), "Label");

  GameObject* target = Child(root, "Target");
  EXPECT_FALSE(target->activeSelf());
  // The position is relative to the parent: Anchor sits one unit above Target, whatever the root's
  // own position is.
  EXPECT_EQ(Child(root, "Target/Anchor")->transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(target->GetComponent<Probe>()->marker, "target");
  EXPECT_EQ(Child(root, "Label")->GetComponent<Text>()->text, "Ready");

  auto* probe = root->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // Switching a component off in content must not keep its other fields from loading, hence the
  // marker check that follows.
  EXPECT_FALSE(probe->enabled());
  EXPECT_EQ(probe->marker, "root");
  EXPECT_EQ(probe->other.get(), root) << "\".\" names the template root";
}

TEST_F(TemplateTest, LoadsAFieldOfEveryKind) {
  GameObject* root = Instantiate("Kinds");
  ASSERT_NE(root, nullptr);
  auto* kinds = root->GetComponent<AllKinds>();
  ASSERT_NE(kinds, nullptr);

  EXPECT_TRUE(kinds->flag);
  EXPECT_EQ(kinds->count, -42);
  // 200 fits an unsigned byte but not a signed one, so a conversion through a signed byte would
  // show.
  EXPECT_EQ(kinds->small, 200);
  // This is 2 to the power of 53, plus 1, the first whole number a double cannot hold. Read
  // through a double it would come back as 9007199254740992.
  EXPECT_EQ(kinds->big, 9007199254740993LL) << "64-bit integers must not pass through a double";
  EXPECT_EQ(kinds->mood, Mood::Sleepy);
  EXPECT_FLOAT_EQ(kinds->speed, 2.5f);
  EXPECT_DOUBLE_EQ(kinds->weight, 0.125);
  EXPECT_EQ(kinds->label, "hello");
  EXPECT_EQ(kinds->size, glm::vec2(1, 2));
  EXPECT_EQ(kinds->offset, glm::vec3(3, 4, 5));
  EXPECT_EQ(kinds->tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_THAT(kinds->turn, SameRotation(QuatFromEulerDegrees({0, 90, 0})));
  EXPECT_THAT(kinds->numbers, ElementsAre(1, 2, 3));
  EXPECT_THAT(kinds->switches, ElementsAre(true, false, true));
  EXPECT_EQ(kinds->range.low, 1.0f);
  EXPECT_EQ(kinds->range.high, 2.0f);
  ASSERT_EQ(kinds->ranges.size(), 2u);
  EXPECT_EQ(kinds->ranges[0].high, 4.0f);
  EXPECT_EQ(kinds->ranges[1].low, 5.0f);
  EXPECT_EQ(kinds->ranges[1].high, 0.0f) << "a field missing from content keeps its default";
}

// Covers the three forms a reference can take: to an object, to its Transform and to one of its
// components. The field's type decides what is looked up at the named object.
TEST_F(TemplateTest, ResolvesReferencesInsideTheTemplate) {
  GameObject* root = Instantiate("Kinds");
  ASSERT_NE(root, nullptr);
  auto* kinds = root->GetComponent<AllKinds>();
  GameObject* target = Child(root, "Target");

  EXPECT_EQ(kinds->target.get(), target) << "a path string names a GameObject";
  EXPECT_EQ(kinds->anchor.get(), &Child(root, "Target/Anchor")->transform())
      << "{\"ref\": path} names the object's Transform";
  EXPECT_EQ(kinds->probe.get(), target->GetComponent<Probe>())
      << "a component reference finds that component on the named object";

  // A second instance refers to its own objects, not to those of the first
  GameObject* second = Instantiate("Kinds");
  // Catches references resolved once for the template and then shared, which would leave the
  // second instance pointing into the first.
  EXPECT_EQ(second->GetComponent<AllKinds>()->target.get(), Child(second, "Target"));
}

TEST_F(TemplateTest, FindsAssetsByName) {
  GameObject* root = Instantiate("Kinds");
  ASSERT_NE(root, nullptr);
  auto* kinds = root->GetComponent<AllKinds>();
  auto* gold = world.resources().Load<Badge>("GoldBadge");
  auto* silver = world.resources().Load<Badge>("SilverBadge");
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(silver, nullptr);
  EXPECT_EQ(gold->points, 50);

  EXPECT_EQ(kinds->badge, gold) << "every use of a name shares the one loaded asset";
  // The null entry keeps its place in the list, so silver stays at index 2 and does not move up to
  // index 1.
  EXPECT_THAT(kinds->badges, ElementsAre(gold, nullptr, silver));
  ASSERT_NE(kinds->material, nullptr);
  EXPECT_EQ(kinds->material->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(kinds->material->lit);
}

// Squad holds three instances of Unit with a growing number of overrides: First keeps Unit's value
// of 1 and its marker, Second changes the value, and Third also changes the marker, layer, child
// names, components and children.
TEST_F(TemplateTest, NestedInstancesTakeTheirOverrides) {
  GameObject* squad = Instantiate("Squad");
  ASSERT_NE(squad, nullptr);
  EXPECT_THAT(Messages(log, LogLevel::Error), IsEmpty());
  EXPECT_THAT(Messages(log, LogLevel::Warning), IsEmpty());

  struct Expected {
    const char* name;
    float x;
    int value;
    const char* marker;
  };
  const Expected expected[] = {
      {"First", 1, 1, "unit"}, {"Second", 2, 2, "unit"}, {"Third", 3, 3, "third"}};
  ASSERT_EQ(squad->transform().childCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    GameObject* unit = squad->transform().GetChild(i)->gameObject();
    EXPECT_EQ(unit->name(), expected[i].name);
    EXPECT_EQ(unit->transform().localPosition(), glm::vec3(expected[i].x, 0, 0));
    EXPECT_EQ(unit->GetComponent<Probe>()->value, expected[i].value);
    EXPECT_EQ(unit->GetComponent<Probe>()->marker, expected[i].marker);
  }
  GameObject* first = Child(squad, "First");
  GameObject* third = Child(squad, "Third");
  EXPECT_EQ(third->layer(), 4);

  // The template's own references stay inside each instance
  EXPECT_EQ(first->GetComponent<Probe>()->other.get(), Child(first, "Body"));
  // This reference is held by a child, not by the instance's root, and still its path starts at
  // the root of the instance: Arm/Hand is a sibling branch of Body.
  EXPECT_EQ(Child(first, "Body")->GetComponent<Probe>()->other.get(), Child(first, "Arm/Hand"));
  // References given by the outer content resolve in the outer content
  EXPECT_EQ(Child(squad, "Second")->GetComponent<Probe>()->other.get(), first);
  // Outer content can also reach inside an instance, here down to the hand of the second unit.
  EXPECT_EQ(squad->GetComponent<Probe>()->other.get(), Child(squad, "Second/Arm/Hand"));

  // Overrides on child paths, with renames that do not break the template's own references
  GameObject* torso = Child(third, "Torso");
  // The hand is found under its new path, Limb/Hand, although the override that changes it was
  // addressed to Arm/Hand.
  GameObject* hand = Child(third, "Limb/Hand");
  ASSERT_NE(torso, nullptr);
  ASSERT_NE(hand, nullptr) << "\"Arm/Hand\" is looked up before \"Arm\" is renamed";
  EXPECT_EQ(Child(third, "Body"), nullptr);
  EXPECT_EQ(torso->transform().localScale(), glm::vec3(2));
  // Unit refers to this object as Body. The reference follows the object itself, so it survives
  // the rename to Torso.
  EXPECT_EQ(third->GetComponent<Probe>()->other.get(), torso);
  EXPECT_EQ(torso->GetComponent<Probe>()->other.get(), hand);
  EXPECT_FALSE(hand->activeSelf());
  auto* handProbe = hand->GetComponent<Probe>();
  EXPECT_EQ(handProbe->marker, "third hand");
  EXPECT_FALSE(handProbe->enabled());
  EXPECT_EQ(handProbe->other.get(), torso);

  // Extra components and children
  ASSERT_NE(third->GetComponent<Text>(), nullptr);
  EXPECT_EQ(third->GetComponent<Text>()->text, "extra");
  GameObject* hat = Child(third, "Hat");
  ASSERT_NE(hat, nullptr);
  // Hat is added by Squad and not by Unit, so its reference is resolved among Squad's objects and
  // can name the sibling instance First.
  EXPECT_EQ(hat->GetComponent<Probe>()->other.get(), first);

  // The template itself is untouched by the overrides of its instances
  GameObject* plain = Instantiate("Unit");
  // Built after Squad on purpose: had the overrides been written into the shared template, Third's
  // marker, renames and inactive hand would show up here.
  EXPECT_EQ(plain->GetComponent<Probe>()->marker, "unit");
  EXPECT_EQ(plain->GetComponent<Probe>()->value, 1);
  EXPECT_NE(Child(plain, "Body"), nullptr);
  EXPECT_TRUE(Child(plain, "Arm/Hand")->activeSelf());
}

// A scene has no single root to start from, so the first part of a path picks one of its top
// objects, as with the Panel below the second root.
TEST_F(TemplateTest, SceneReferencesStartAtTheSceneRoots) {
  auto* scene = world.resources().Load<Template>("Barracks");
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->isScene());
  // The builder is used directly because Instantiate turns scenes away, as the end of this test
  // checks. It returns one object for each root, in content order.
  std::vector<GameObject*> roots = TemplateBuilder(world).Build(*scene, nullptr);
  EXPECT_THAT(Messages(log, LogLevel::Error), IsEmpty());
  ASSERT_EQ(roots.size(), 3u);
  GameObject* manager = roots[0];
  GameObject* guard = roots[2];

  EXPECT_EQ(manager->GetComponent<Probe>()->other.get(), Child(roots[1], "Panel"));
  EXPECT_EQ(guard->name(), "Guard");
  EXPECT_EQ(guard->GetComponent<Probe>()->other.get(), manager);
  // References inside the guard still start at the guard and not at the scene roots, even though
  // the guard is itself one of those roots.
  EXPECT_EQ(Child(guard, "Body")->GetComponent<Probe>()->other.get(), Child(guard, "Arm/Hand"));

  // The log had no errors before this call, so the single message expected below comes from the
  // refusal.
  EXPECT_EQ(world.Instantiate(*scene), nullptr);
  EXPECT_THAT(Messages(log, LogLevel::Error),
              ElementsAre(kDir + "/Barracks.json: 'Barracks' is not an object template"));
}

// The original is first rewired so that one component holds both sorts of reference: target and
// probe stay inside the tree being copied, while anchor and the Target's probe lead out of it. The
// clone must redirect the first sort and leave the second alone.
TEST_F(TemplateTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
  GameObject* original = Instantiate("Kinds");
  ASSERT_NE(original, nullptr);
  GameObject& outside = world.CreateGameObject("Outside");
  outside.AddComponent<Probe>();
  // Never added to the resources, so it has no content name. The clone can only get it by keeping
  // the pointer, not by writing a name and looking it up again.
  Material codeMade;
  auto* kinds = original->GetComponent<AllKinds>();
  kinds->anchor = &outside.transform();
  kinds->material = &codeMade;
  Child(original, "Target")->GetComponent<Probe>()->other = &outside;

  GameObject* copy = world.Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_THAT(Messages(log, LogLevel::Error), IsEmpty());

  // The suffix goes on the root alone. The children keep their names, which is why paths such as
  // Target/Anchor still work in the copy.
  EXPECT_EQ(copy->name(), "Kinds(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_THAT(copy->transform().localRotation(),
              SameRotation(original->transform().localRotation()));
  GameObject* copyTarget = Child(copy, "Target");
  ASSERT_NE(copyTarget, nullptr);
  EXPECT_NE(copyTarget, Child(original, "Target"));
  EXPECT_FALSE(copyTarget->activeSelf());
  EXPECT_NE(Child(copy, "Target/Anchor"), nullptr);
  EXPECT_EQ(Child(copy, "Label")->GetComponent<Text>()->text, "Ready");

  auto* copyKinds = copy->GetComponent<AllKinds>();
  ASSERT_NE(copyKinds, nullptr);
  // References compare equal here by design of the writer, so this line covers plain values; the
  // checks below cover where the references lead.
  EXPECT_EQ(Fields(*copyKinds), Fields(*kinds)) << "every value field is copied";
  EXPECT_EQ(copyKinds->big, 9007199254740993LL);

  // Internal references point into the copy
  EXPECT_EQ(copyKinds->target.get(), copyTarget);
  EXPECT_EQ(copyKinds->probe.get(), copyTarget->GetComponent<Probe>());
  auto* copyRootProbe = copy->GetComponent<Probe>();
  // The root's probe refers to its own object. In the copy that has to mean the copy, so the root
  // must be remapped like its children.
  EXPECT_EQ(copyRootProbe->other.get(), copy);
  EXPECT_FALSE(copyRootProbe->enabled());
  // External references and assets keep their target, even assets no content names
  EXPECT_EQ(copyKinds->anchor.get(), &outside.transform());
  EXPECT_EQ(copyTarget->GetComponent<Probe>()->other.get(), &outside);
  EXPECT_EQ(copyKinds->material, &codeMade);
  EXPECT_EQ(copyKinds->badge, kinds->badge);
  // Compares pointers, nulls and order included: the list is copied but the badges in it are
  // shared.
  EXPECT_EQ(copyKinds->badges, kinds->badges);

  // The original still refers to its own objects
  EXPECT_EQ(kinds->target.get(), Child(original, "Target"));
  EXPECT_EQ(original->name(), "Kinds");
}

// Two assets are added under one name. The later one answers lookups, but the earlier one must
// live on, since objects hold assets by raw pointer and would be left dangling.
TEST_F(TemplateTest, ReplacedAssetsStayAlive) {
  auto firstDestroyed = std::make_shared<bool>(false);
  auto secondDestroyed = std::make_shared<bool>(false);
  auto first = std::make_unique<Tracked>(firstDestroyed);
  first->SetName("Tracked");
  // The address is taken before the move, because the unique pointer is null after ownership
  // passes to the resources.
  Asset* kept = first.get();
  world.resources().Add(std::move(first));
  auto second = std::make_unique<Tracked>(secondDestroyed);
  second->SetName("Tracked");
  Asset* replacement = second.get();
  world.resources().Add(std::move(second));

  // Looking the name up also proves that the second asset really took the first one's place;
  // without that, the check below would pass for the wrong reason.
  EXPECT_EQ(world.resources().LoadAsset("Tracked"), replacement);
  EXPECT_FALSE(*firstDestroyed) << "objects may still point at " << kept;
}

// Bad content: each case logs one exact message naming the file, the object path and the field,
// and the rest of the template still loads
struct BadContent {
  // Serves three purposes: the name of the template to load, the file name in the expected
  // message, and the suffix of the test's name.
  const char* file;
  LogLevel level;
  // The message after "<file>: "
  const char* message;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output.
// Without it the struct would be printed as raw bytes.
void PrintTo(const BadContent& bad, std::ostream* out) {
  *out << bad.file;
}

// Adds a parameter to the fixture while keeping its world and log, so each bad file starts with a
// fresh world and an empty error list.
class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadContent> {};

// Each file under errors shares one shape: a root named Bad with a Probe, and a child Good with a
// Probe, plus a single mistake. Checking both probes shows that the mistake did not stop the
// objects and components around it from loading.
TEST_P(TemplateErrorTest, ReportsTheProblemAndBuildsTheRest) {
  const BadContent& bad = GetParam();
  GameObject* root = Instantiate(bad.file);

  const std::string file = kDir + "/errors/" + bad.file + ".json";
  // The level the case does not use must stay silent, so a problem cannot be reported once as an
  // error and again as a warning.
  const LogLevel other = bad.level == LogLevel::Error ? LogLevel::Warning : LogLevel::Error;
  // Compares the complete list, so a follow-up message caused by the same mistake fails the test
  // too.
  EXPECT_THAT(Messages(log, bad.level), ElementsAre(file + ": " + bad.message));
  EXPECT_THAT(Messages(log, other), IsEmpty());

  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Bad");
  ASSERT_NE(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponent<Probe>()->marker, "root");
  GameObject* good = Child(root, "Good");
  ASSERT_NE(good, nullptr);
  ASSERT_NE(good->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(good->GetComponent<Probe>()->marker, "good");
  EXPECT_EQ(good->GetComponent<Probe>()->value, 7);
}

// After the file, a message gives the object's path, then the component and field, then what was
// expected and what was found. The range cases sit past a limit: 1e39 is above the largest float,
// about 3.4e38, and 3000000000 is above 2147483647. An object whose own name is unusable appears
// as GameObject in the path. The file name becomes the test's name, so it must be unique here and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Template, TemplateErrorTest,
    ::testing::Values(
        BadContent{"UnknownComponentType", LogLevel::Error,
                   "Bad: components[1]: unknown component type 'Propeller'"},
        BadContent{"ComponentWithoutType", LogLevel::Error,
                   "Bad: components[1]: expected {\"type\": \"ComponentType\", fields...}, got "
                   "{\"marker\":\"x\"}"},
        BadContent{"StringForFloat", LogLevel::Error,
                   "Bad: Probe.speed: expected a number, got \"fast\""},
        BadContent{"FractionForInt", LogLevel::Error,
                   "Bad: Probe.value: expected a whole number, got 2.5"},
        BadContent{"FloatOutOfRange", LogLevel::Error,
                   "Bad: Probe.speed: expected a number within float range, got 1e+39"},
        BadContent{"Vec3OutOfFloatRange", LogLevel::Error,
                   "Bad: Probe.offset: expected an array of 3 numbers within float range, got "
                   "[1e+39,0,0]"},
        BadContent{"ScaleBeyondLimit", LogLevel::Error,
                   "Bad: scale: expected factors from -10000 to 10000, got [20000,1,1]"},
        BadContent{"PositionBeyondLimit", LogLevel::Error,
                   "Bad: position: expected coordinates from -100000 to 100000, got [0,0,200000]"},
        BadContent{"IntOutOfRange", LogLevel::Error,
                   "Bad: Probe.value: expected a whole number from -2147483648 to 2147483647, "
                   "got 3000000000"},
        BadContent{"Vec3WrongSize", LogLevel::Error,
                   "Bad: Probe.offset: expected an array of 3 numbers, got [1,2]"},
        BadContent{"EnabledNotBool", LogLevel::Error,
                   "Bad: Probe.enabled: expected true or false, got \"no\""},
        BadContent{"DanglingPath", LogLevel::Error,
                   "Bad: Probe.other: there is no object at 'Gooood' below the template root"},
        BadContent{"DanglingRef", LogLevel::Error,
                   "Bad: Probe.other: there is no object at 'Good/Missing' below the template "
                   "root"},
        BadContent{"UnknownAsset", LogLevel::Error,
                   "Bad: Probe.badge: there is no asset named 'PlatinumBadge'"},
        BadContent{"WrongAssetType", LogLevel::Error,
                   "Bad: Probe.badge: 'TestRed' is a Material, not a Badge"},
        BadContent{"UnknownTemplate", LogLevel::Error,
                   "Bad: instance: there is no template named 'Nowhere'"},
        BadContent{"InstanceOfAsset", LogLevel::Error,
                   "Bad: instance: 'TestRed' is a Material asset, not a template"},
        BadContent{"SelfInstance", LogLevel::Error,
                   "Bad: instance: 'SelfInstance' would contain itself (SelfInstance > "
                   "SelfInstance)"},
        BadContent{"OverridePathMissing", LogLevel::Error,
                   "Bad/U: overrides: the template 'Unit' has no object at 'Leg'"},
        BadContent{"SetMissingComponent", LogLevel::Error,
                   "Bad/U: set.Text: the object has no Text component"},
        BadContent{"SetUnknownType", LogLevel::Error,
                   "Bad/U: set.Propeller: unknown component type 'Propeller'"},
        BadContent{"LayerOutOfRange", LogLevel::Error,
                   "Bad: layer: expected a whole number from 0 to 31, got 32"},
        BadContent{"NameNotString", LogLevel::Error,
                   "Bad/GameObject: name: expected a string, got 5"},
        BadContent{"MisspeltField", LogLevel::Error,
                   "Bad: Probe.markr: not a known field (known: marker, value, speed, "
                   "offset, badge, other, type, enabled)"},
        BadContent{"MisspeltObjectKey", LogLevel::Error,
                   "Bad: positon: not a known field (known: name, tag, layer, active, "
                   "position, rotation, scale, components, children)"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.file); });

// Files the loader cannot turn into content, or reads only in part
struct BadFile {
  // Loaded by this bare name, although the file lies in the files folder.
  const char* file;
  // The message after "<file>: "; a prefix when the parser words the rest
  const char* message;
  // True when the file still yields an asset in spite of the error: its type was understood and
  // only its field values were bad. False means the lookup gives null.
  bool loads;
};

TEST_F(TemplateTest, BadFilesAreReportedOnceByName) {
  const BadFile cases[] = {
      {"BrokenJson", "not valid JSON: parse error at line 4, column 3:", false},
      {"NoKind", "expected a JSON object with a \"template\", \"scene\" or \"asset\" key", false},
      {"NotAnObject", "expected a JSON object with a \"template\", \"scene\" or \"asset\" key",
       false},
      {"TemplateNotObject", "template: expected an object description, got 5", false},
      {"SceneWithoutObjects", "scene: expected {\"objects\": [...]}", false},
      {"UnknownAssetType", "asset: unknown asset type \"Trophy\"", false},
      {"FieldsNotObject", "fields: expected an object of field values, got [50]", true},
      {"BadBadge", "BadBadge: Badge.points: expected a whole number, got \"many\"", true},
      {"NumberOverflow", "not valid JSON: number overflow parsing '-1e400'", false},
      {"DeepNesting", "not valid content: arrays and objects nest more than 256 deep", false},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.file);
    // Each case needs an empty log, as both the exact list and the count of one below would
    // otherwise include the cases before it.
    log.Clear();
    const std::string file = kDir + "/files/" + bad.file + ".json";
    Asset* asset = world.resources().LoadAsset(bad.file);
    EXPECT_EQ(asset != nullptr, bad.loads);
    EXPECT_THAT(Messages(log, LogLevel::Error), ElementsAre(StartsWith(file + ": " + bad.message)));
    // The second request must add nothing, whether the first one gave an asset or failed, so a
    // failure has to be remembered by name as well.
    world.resources().LoadAsset(bad.file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a bad file is reported once";
  }
  // The text "many" was refused, so the field keeps its default and the badge is still usable.
  EXPECT_EQ(world.resources().Load<Badge>("BadBadge")->points, 0);
}

// The described path uses the names objects have now, not those in the template: the hand is under
// Limb, not Arm. The file is the one that was instantiated, so parts that come from Unit are still
// reported under Squad.json.
TEST_F(TemplateTest, ErrorLinesNameTheFileThatWasInstantiatedAndTheObjectPath) {
  GameObject* squad = Instantiate("Squad");
  ASSERT_NE(squad, nullptr);
  // Placed below content but made by code. Its path runs through Squad, yet no file is named,
  // since no file describes it.
  GameObject& made = world.CreateGameObject("Made", &squad->transform());
  made.AddComponent<Probe>();
  // Cloning an inner object makes it a root of its own: the path shrinks to Third(Clone), while
  // the file stays Squad.json.
  GameObject* copy = world.Instantiate(*Child(squad, "Third"));
  Badge* gold = world.resources().Load<Badge>("GoldBadge");
  ASSERT_NE(gold, nullptr);
  Badge byCode;
  byCode.SetName("ByCode");
  const std::string squadFile = kDir + "/Squad.json: ";
  struct Case {
    const char* what;
    std::string described;
    std::string expected;
  };
  const Case cases[] = {
      {"the root", Describe(*squad->GetComponent<Probe>()), squadFile + "Squad (Probe)"},
      {"inside a nested instance, past a renaming override",
       Describe(*Child(squad, "Third/Limb/Hand")->GetComponent<Probe>()),
       squadFile + "Squad/Third/Limb/Hand (Probe)"},
      {"an extra child of an instance", Describe(*Child(squad, "Third/Hat")),
       squadFile + "Squad/Third/Hat"},
      {"made by code under content", Describe(*made.GetComponent<Probe>()), "Squad/Made (Probe)"},
      {"a copy of content", Describe(*copy), squadFile + "Third(Clone)"},
      {"an asset of a file", Describe(*gold), kDir + "/GoldBadge.json: GoldBadge"},
      {"an asset made by code", Describe(byCode), "ByCode"},
  };
  // The descriptions were computed while the table was filled, so this loop only compares text and
  // goes on after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(c.described, c.expected) << c.what;
}

// Both requests give null, but the messages differ: content of another type names its file and
// both types, while an unknown name has no file and names the folder that was searched.
TEST_F(TemplateTest, AskingForTheWrongKindOfContentNamesBoth) {
  EXPECT_EQ(world.resources().Load<Template>("GoldBadge"), nullptr);
  EXPECT_EQ(world.resources().Load<Badge>("Nowhere"), nullptr);
  EXPECT_THAT(Messages(log, LogLevel::Error),
              ElementsAre(kDir + "/GoldBadge.json: Content 'GoldBadge' is a Badge, not a Template",
                          "There is no content named 'Nowhere' (content folder " + kDir + ")"));
}

// A misspelt image name shows when the content loads, not as a white surface at the first draw
TEST_F(TemplateTest, AMaterialsTextureMustBeAnImageOfTheContent) {
  // Both materials are loaded before the log is checked, so the single expected message also shows
  // that the valid texture name raised no complaint.
  const Material* dotted = world.resources().Load<Material>("DottedMaterial");
  const Material* missing = world.resources().Load<Material>("MissingTextureMaterial");
  ASSERT_NE(dotted, nullptr);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(dotted->texture, "WhiteDot");
  EXPECT_EQ(missing->texture, "") << "drawn in its colour alone";
  // Only the texture is dropped. The colour next to it in the same content is still loaded.
  EXPECT_EQ(missing->color, glm::vec4(0, 1, 0, 1));
  EXPECT_THAT(Messages(log, LogLevel::Error),
              ElementsAre(kDir + "/MissingTextureMaterial.json: MissingTextureMaterial: " +
                          "Material.texture: there is no image named 'NoSuchPicture' (content " +
                          "folder " + kDir + ")"));
}

}  // namespace
}  // namespace engine
