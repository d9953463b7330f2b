// Tests for Transform: world axis conventions, euler angles, hierarchy and the cached matrix.
#include "engine/scene/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/io.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/rotation_matcher.h"

namespace engine {
namespace {

using test_support::SameRotation;
using ::testing::ElementsAre;

// This is an absolute bound per component, so it suits the small coordinates used here.
// MatchesReference has its own tolerance that grows with the values.
constexpr float kTolerance = 1e-4f;

MATCHER_P(VecNear, expected, "") {
  // The conversion to vec3 drops w when a vec4 is passed. The listener text adds the component
  // differences to gmock's failure message.
  const glm::vec3 diff = glm::abs(glm::vec3(arg) - glm::vec3(expected));
  *result_listener << "differs by " << diff;
  // Written as <= joined by &&, so a NaN in any component makes the match fail instead of slipping
  // through.
  return diff.x <= kTolerance && diff.y <= kTolerance && diff.z <= kTolerance;
}

// Euler angles compared on the circle: 359.9999 is as good as 0
MATCHER_P(AnglesNear, expected, "") {
  for (int i = 0; i < 3; ++i) {
    // For 359.9999 against 0, the difference is 359.9999 and its complement to a full turn is
    // 0.0001. Taking the smaller of the two accepts the pair. The fmod first removes whole turns,
    // so -30 also equals 330.
    const float diff = std::fmod(std::abs(arg[i] - expected[i]), 360.0f);
    if (std::min(diff, 360.0f - diff) > 1e-3f) return false;
  }
  return true;
}

// Builds a rotation through Transform's own setter, so comparisons using it share any convention
// error with the code under test. The convention tests, which use literal vectors and the
// hand-written rotations below, are what pin the convention itself.
glm::quat Euler(glm::vec3 degrees) {
  Transform t;
  t.SetLocalEulerAngles(degrees);
  return t.localRotation();
}

// Hand-written axis rotations, independent of GLM, in the left-handed clockwise sense
glm::vec3 AboutX(glm::vec3 v, float degrees) {
  // A positive angle tips forward downwards: at 90 degrees {0, 0, 1} becomes {0, -1, 0}, because y
  // receives -s * z.
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
glm::vec3 AboutY(glm::vec3 v, float degrees) {
  // At 90 degrees forward {0, 0, 1} becomes right {1, 0, 0}, because x receives +s * z.
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
glm::vec3 AboutZ(glm::vec3 v, float degrees) {
  // At 90 degrees right {1, 0, 0} becomes up {0, 1, 0}, because y receives +s * x.
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// Transforms that carry a name for Find and messages
struct Named {
  explicit Named(std::string n) : name(std::move(n)) {
    // The lambda captures this and returns a view into name, so a Named has to stay at its address
    // for as long as the transform may ask for its name.
    transform.nameProvider = [this] { return std::string_view(name); };
  }
  // Declared before transform and therefore destroyed after it, so the view handed out by
  // nameProvider stays valid while the transform is being torn down.
  std::string name;
  Transform transform;
};

constexpr glm::vec3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};

// --- Conventions -------------------------------------------------------------------------------

TEST(TransformConventions, YawTurnsForwardClockwiseSeenFromAbove) {
  // The literal expectations use no helper rotation, which makes this an independent anchor for
  // the sign of yaw. Values of 270 and -90 must give the same result.
  struct Case {
    float yaw;
    glm::vec3 forward;
  };
  for (const Case& c : std::vector<Case>{{0, {0, 0, 1}},
                                         {90, {1, 0, 0}},
                                         {180, {0, 0, -1}},
                                         {270, {-1, 0, 0}},
                                         {-90, {-1, 0, 0}},
                                         {30, {0.5f, 0, std::sqrt(3.0f) / 2}}}) {
    SCOPED_TRACE(c.yaw);
    Transform t;
    t.SetEulerAngles({0, c.yaw, 0});
    EXPECT_THAT(t.forward(), VecNear(c.forward));
    EXPECT_THAT(t.up(), VecNear(kUp));
    // Right is forward turned a further quarter clockwise, so {x, 0, z} maps to {z, 0, -x}. At yaw
    // 90, forward {1, 0, 0} gives right {0, 0, -1}.
    EXPECT_THAT(t.right(), VecNear(glm::vec3(c.forward.z, 0, -c.forward.x)));
  }
}

TEST(TransformConventions, EulerAxesTurnLeftHandedAndApplyZThenXThenY) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 local;
    glm::vec3 world;
  };
  // The first three rows fix the sign of each axis, and each later row fixes the order of one
  // pair. For {90, 0, 90}, z takes right to up and x then takes up to {0, 0, 1}; with x first,
  // right would be left alone and end as {0, 1, 0}. The last two rows do the same for x before y
  // and z before y.
  for (const Case& c : std::vector<Case>{
           {{0, 90, 0}, kForward, {1, 0, 0}},
           {{90, 0, 0}, kForward, {0, -1, 0}},
           {{0, 0, 90}, kRight, {0, 1, 0}},
           // The orders below tell z-x-y apart from every other order
           {{90, 0, 90}, kRight, {0, 0, 1}},
           {{90, 90, 0}, kForward, {0, -1, 0}},
           {{0, 90, 90}, kRight, {0, 1, 0}},
       }) {
    SCOPED_TRACE(testing::Message() << c.euler);
    Transform t;
    t.SetLocalEulerAngles(c.euler);
    EXPECT_THAT(t.TransformDirection(c.local), VecNear(c.world));
  }
}

TEST(TransformConventions, EulerMatchesExplicitAxisRotations) {
  for (const glm::vec3 euler : {glm::vec3{10, 20, 30}, glm::vec3{-45, 130, 75},
                                glm::vec3{80, -160, 200}, glm::vec3{33, 0, -12}}) {
    SCOPED_TRACE(testing::Message() << euler);
    Transform t;
    t.SetEulerAngles(euler);
    // The three axes already determine a linear map. The skewed fourth vector also mixes all
    // components in one check.
    for (const glm::vec3 v : {kRight, kUp, kForward, glm::vec3{0.3f, -0.5f, 0.8f}}) {
      // The innermost call acts first, so this spells out z, then x, then y around fixed axes.
      const glm::vec3 expected = AboutY(AboutX(AboutZ(v, euler.z), euler.x), euler.y);
      EXPECT_THAT(t.TransformDirection(v), VecNear(expected));
    }
  }
}

// Many angle triples describe one rotation, so the getter has to choose one. Here x stays within a
// quarter turn of level, reported as 0 to 90 or 270 to 360, and y and z take up the rest. At the
// poles y and z turn about the same line: with x at 90 only y - z matters, so {90, 30, 20} reads
// back as y = 10, and with x at -90 only y + z matters, giving 50.
TEST(TransformConventions, EulerGetterReturnsCanonicalAnglesForTheSameRotation) {
  struct Case {
    glm::vec3 input;
    glm::vec3 canonical;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 0, 0}, {0, 0, 0}},
           {{30, 45, 60}, {30, 45, 60}},
           {{-30, 0, 0}, {330, 0, 0}},
           {{0, -90, 0}, {0, 270, 0}},
           {{-10, -20, -30}, {350, 340, 330}},
           {{400, 0, -370}, {40, 0, 350}},
           {{89, 10, 5}, {89, 10, 5}},
           // Past the pole: x folds back and y, z flip by half a turn
           {{100, 0, 0}, {80, 180, 180}},
           {{180, 0, 0}, {0, 180, 180}},
           // Gimbal lock: z folds into y
           {{90, 30, 0}, {90, 30, 0}},
           {{90, 30, 20}, {90, 10, 0}},
           {{-90, 30, 20}, {270, 50, 0}},
       }) {
    SCOPED_TRACE(testing::Message() << c.input);
    Transform t;
    t.SetLocalEulerAngles(c.input);
    const glm::vec3 angles = t.localEulerAngles();
    EXPECT_THAT(angles, AnglesNear(c.canonical));
    // Feeding the angles back in proves that they describe the input rotation, independently of
    // the expected triple in the table.
    EXPECT_THAT(Euler(angles), SameRotation(Euler(c.input)));
    // AnglesNear accepts 360 for 0 and -30 for 330, so the half-open range [0, 360) needs its own
    // check.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(angles[i], 0.0f);
      EXPECT_LT(angles[i], 360.0f);
    }
  }
}

// --- Hierarchy ---------------------------------------------------------------------------------

TEST(TransformHierarchy, ComposesWorldPositionRotationAndScale) {
  Transform parent, child;
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 90, 0});
  child.SetLocalScale({1, 3, 1});

  // The local offset {1, 0, 0} is scaled to {2, 0, 0}, turned by the parent's yaw to {0, 0, -2},
  // then added to {1, 2, 3}. Skipping the scale would give z = 2 instead of 1.
  EXPECT_THAT(child.position(), VecNear(glm::vec3{1, 2, 1}));
  EXPECT_THAT(child.forward(), VecNear(glm::vec3{0, 0, -1}));
  EXPECT_THAT(child.eulerAngles(), AnglesNear(glm::vec3{0, 180, 0}));
  EXPECT_THAT(child.localEulerAngles(), AnglesNear(glm::vec3{0, 90, 0}));
  EXPECT_THAT(child.lossyScale(), VecNear(glm::vec3{2, 6, 2}));

  // The setter has to run the parent transform backwards: the world offset {4, 0, 0} lies along
  // the parent's forward, and dividing by scale 2 leaves {0, 0, 2}.
  child.SetPosition({5, 2, 3});
  EXPECT_THAT(child.localPosition(), VecNear(glm::vec3{0, 0, 2}));
  // A world rotation of zero under a parent yawed by 90 needs a local yaw of -90, which reads back
  // as 270.
  child.SetEulerAngles({0, 0, 0});
  EXPECT_THAT(child.localEulerAngles(), AnglesNear(glm::vec3{0, 270, 0}));
}

TEST(TransformHierarchy, SetParentKeepsWorldOrLocalPose) {
  for (const bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays);
    Transform parent, child;
    parent.SetPosition({4, 0, -2});
    parent.SetEulerAngles({20, 60, 0});
    // The uniform scale lets the child's pose be kept exactly. A non-uniform parent scale combined
    // with a relative rotation would shear, which position, rotation and scale cannot express.
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({1, 1, 1});
    child.SetEulerAngles({0, 0, 45});
    child.SetLocalScale({1, 3, 1});
    int raised = 0;
    // Reading parent() inside the callback requires the new link to be in place before the event
    // is raised; the counter requires it to be raised once.
    child.onParentChanged = [&](Transform& t) {
      EXPECT_EQ(t.parent(), &parent);
      ++raised;
    };

    ASSERT_TRUE(child.SetParent(&parent, worldPositionStays));

    EXPECT_EQ(raised, 1);
    EXPECT_THAT(parent.children(), ElementsAre(&child));
    if (worldPositionStays) {
      EXPECT_THAT(child.position(), VecNear(glm::vec3{1, 1, 1}));
      EXPECT_THAT(child.rotation(), SameRotation(Euler({0, 0, 45})));
      EXPECT_THAT(child.lossyScale(), VecNear(glm::vec3{1, 3, 1}));
    } else {
      EXPECT_THAT(child.localPosition(), VecNear(glm::vec3{1, 1, 1}));
      EXPECT_THAT(child.localRotation(), SameRotation(Euler({0, 0, 45})));
      EXPECT_THAT(child.localScale(), VecNear(glm::vec3{1, 3, 1}));
      // With the local pose kept, the old coordinates are reinterpreted in the parent's space, so
      // the world position moves.
      EXPECT_THAT(child.position(), VecNear(parent.TransformPoint({1, 1, 1})));
    }
  }
}

TEST(TransformHierarchy, SetParentBackToRootKeepsWorldPose) {
  Transform parent, child;
  parent.SetPosition({0, 5, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({3, 3, 3});
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  // Both world values are copied before detaching, since they are the reference for the local
  // values afterwards.
  const glm::vec3 position = child.position();
  const glm::quat rotation = child.rotation();

  // The second argument is left at its default, which has to keep the world pose. The inherited
  // scale of 3 therefore moves into the child's local scale.
  ASSERT_TRUE(child.SetParent(nullptr));

  EXPECT_EQ(child.parent(), nullptr);
  EXPECT_EQ(parent.childCount(), 0u);
  EXPECT_THAT(child.localPosition(), VecNear(position));
  EXPECT_THAT(child.localRotation(), SameRotation(rotation));
  EXPECT_THAT(child.localScale(), VecNear(glm::vec3{3, 3, 3}));
}

TEST(TransformHierarchy, RefusesToParentUnderItselfOrADescendant) {
  Named root("root"), child("child"), grandchild("grandchild");
  child.transform.SetParent(&root.transform);
  grandchild.transform.SetParent(&child.transform);
  int raised = 0;
  // Attached after the tree is built, so the counter sees just the refused calls, which must not
  // raise the event.
  child.transform.onParentChanged = [&](Transform&) { ++raised; };

  for (Transform* newParent : {&child.transform, &grandchild.transform}) {
    // A new capture for each attempt means that each refusal has to log an error by itself.
    LogCapture capture;
    EXPECT_FALSE(child.transform.SetParent(newParent));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "child"));
  }
  LogCapture capture;
  // The loop covers the node itself and its direct child. This cycle is two levels deep, so
  // looking at the direct parent alone would miss it.
  EXPECT_FALSE(root.transform.SetParent(&grandchild.transform));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);

  EXPECT_EQ(raised, 0);
  EXPECT_EQ(child.transform.parent(), &root.transform);
  EXPECT_EQ(root.transform.parent(), nullptr);
  EXPECT_THAT(child.transform.children(), ElementsAre(&grandchild.transform));
}

TEST(TransformHierarchy, AncestryQueries) {
  Transform root, child, grandchild, other;
  child.SetParent(&root);
  grandchild.SetParent(&child);

  EXPECT_TRUE(grandchild.IsChildOf(&root));
  // A transform counts as a child of itself, so callers that need a strict descendant must exclude
  // equality themselves.
  EXPECT_TRUE(grandchild.IsChildOf(&grandchild));
  EXPECT_FALSE(child.IsChildOf(&grandchild));
  EXPECT_FALSE(child.IsChildOf(&other));
  EXPECT_FALSE(child.IsChildOf(nullptr));
  EXPECT_EQ(grandchild.root(), &root);
  EXPECT_EQ(root.root(), &root);
  EXPECT_EQ(child.GetChild(0), &grandchild);
}

// A parent with children a, b, c, d in that order
struct Siblings {
  Siblings() {
    // The order of these calls defines the initial sibling order, as SetParent appends.
    for (Named* n : {&a, &b, &c, &d}) n->transform.SetParent(&parent.transform);
  }
  std::string Order() const {
    std::string order;
    for (const Transform* t : parent.transform.children()) {
      // Children are mapped back to names by address. A child that is missing from the list leaves
      // its letter out of the result, and a duplicate repeats it.
      for (const Named* n : {&a, &b, &c, &d}) {
        if (&n->transform == t) order += n->name;
      }
    }
    return order;
  }
  // The parent is declared first and so destroyed last, which means that the children detach from
  // a parent that still exists.
  Named parent{"p"}, a{"a"}, b{"b"}, c{"c"}, d{"d"};
};

TEST(TransformSiblings, ReorderKeepsIndicesConsistent) {
  struct Case {
    const char* name;
    std::function<void(Siblings&)> op;
    std::string order;
  };
  // An index names the slot after the move. Moving a to 2 takes it out of abcd, leaving bcd, and
  // puts it back at 2 for bcad; inserting before removal would give bacd. Out-of-range values
  // clamp to 0 or to the last slot, 3.
  const std::vector<Case> cases{
      {"forward", [](Siblings& s) { s.a.transform.SetSiblingIndex(2); }, "bcad"},
      {"backward", [](Siblings& s) { s.d.transform.SetSiblingIndex(0); }, "dabc"},
      {"same", [](Siblings& s) { s.b.transform.SetSiblingIndex(1); }, "abcd"},
      {"negative clamps", [](Siblings& s) { s.c.transform.SetSiblingIndex(-5); }, "cabd"},
      {"past end clamps", [](Siblings& s) { s.a.transform.SetSiblingIndex(99); }, "bcda"},
      {"first", [](Siblings& s) { s.c.transform.SetAsFirstSibling(); }, "cabd"},
      {"last", [](Siblings& s) { s.b.transform.SetAsLastSibling(); }, "acdb"},
      {"reparent appends",
       [](Siblings& s) {
         // Going through the root gives up slot 0, so the return places a at the end.
         s.a.transform.SetParent(nullptr);
         s.a.transform.SetParent(&s.parent.transform);
       },
       "bcda"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Built anew for each case, so one reorder cannot influence the next.
    Siblings s;
    test.op(s);
    EXPECT_EQ(s.Order(), test.order);
    const auto& children = s.parent.transform.children();
    // One move shifts the siblings in between as well, so the index is checked for every child and
    // not just for the moved one.
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(children[i]->GetSiblingIndex(), static_cast<int>(i));
    }
  }
}

// A root reports index 0, and setting another index has no effect on it or on the order of its
// children.
TEST(TransformSiblings, RootHasNoSiblingsToReorder) {
  Siblings s;
  s.parent.transform.SetSiblingIndex(3);
  EXPECT_EQ(s.parent.transform.GetSiblingIndex(), 0);
  EXPECT_EQ(s.Order(), "abcd");
}

TEST(TransformFind, WalksChildNamesAlongThePath) {
  // twin shares its name with a but is attached later, so looking up "a" must return the earlier
  // sibling.
  Named root("root"), a("a"), b("b"), c("c"), twin("a"), other("other");
  a.transform.SetParent(&root.transform);
  b.transform.SetParent(&a.transform);
  c.transform.SetParent(&b.transform);
  twin.transform.SetParent(&root.transform);
  other.transform.SetParent(&root.transform);
  // It has no nameProvider. A lookup that matches none of the named children, such as "b", has to
  // get past it without trouble.
  Transform unnamed;
  unnamed.SetParent(&root.transform);

  struct Case {
    std::string_view path;
    const Transform* found;
  };
  // Each segment is matched against direct children, so "b" is not found from the root although it
  // exists deeper down. A doubled, leading or trailing slash makes the lookup fail instead of
  // being skipped.
  for (const Case& test : std::vector<Case>{{"a", &a.transform},
                                            {"a/b/c", &c.transform},
                                            {"other", &other.transform},
                                            {"b", nullptr},
                                            {"a/x", nullptr},
                                            {"a/b/c/d", nullptr},
                                            {"", nullptr},
                                            {"a//b", nullptr},
                                            {"a/b/", nullptr},
                                            {"/a", nullptr}}) {
    SCOPED_TRACE(test.path);
    EXPECT_EQ(root.transform.Find(test.path), test.found);
  }
  // The path is relative to the transform that is asked.
  EXPECT_EQ(a.transform.Find("b/c"), &c.transform);
}

TEST(TransformLifetime, DestroyingAParentReleasesChildrenAtTheirWorldPose) {
  // Held by pointer so that the parent can be destroyed while its child and grandchild still
  // exist.
  auto parent = std::make_unique<Transform>();
  Transform child, grandchild;
  parent->SetPosition({0, 0, 10});
  parent->SetEulerAngles({0, 90, 0});
  child.SetParent(parent.get(), false);
  child.SetLocalPosition({0, 0, 1});
  grandchild.SetParent(&child, false);
  const glm::vec3 childPosition = child.position();
  bool raised = false;
  // The flag becomes true just when the callback already sees a null parent, so it tests both that
  // the event is raised and when.
  child.onParentChanged = [&](Transform& t) { raised = t.parent() == nullptr; };
  Ref<Transform> handle(parent.get());

  parent.reset();

  EXPECT_FALSE(handle);
  EXPECT_TRUE(raised);
  EXPECT_EQ(child.parent(), nullptr);
  // The child sat at {1, 0, 10}: its local {0, 0, 1} turned by yaw 90 and added to {0, 0, 10}. It
  // must stay there although its local values now have to change.
  EXPECT_THAT(child.position(), VecNear(childPosition));
  // The release affects direct children; links further down stay as they were.
  EXPECT_EQ(grandchild.parent(), &child);
}

TEST(TransformLifetime, DestroyingAChildLeavesTheParentList) {
  Transform parent, first, last;
  first.SetParent(&parent);
  {
    // The inner scope destroys the middle child while both neighbours are still attached, so last
    // must move from index 2 to 1.
    Transform middle;
    middle.SetParent(&parent);
    last.SetParent(&parent);
  }
  EXPECT_THAT(parent.children(), ElementsAre(&first, &last));
  EXPECT_EQ(last.GetSiblingIndex(), 1);
}

TEST(TransformLifetime, SharedLivenessBelongsToTheOwner) {
  auto token = std::make_shared<Liveness>();
  { Transform t(nullptr, token); }
  // A transform given an outside token must leave it alive on destruction, because others may
  // still rely on it.
  EXPECT_TRUE(token->alive);

  auto t = std::make_unique<Transform>(nullptr, token);
  EXPECT_EQ(t->LivenessToken(), token);
  // Liveness follows the shared token and not the object's lifetime: the transform still exists
  // here but reports itself as not alive.
  token->alive = false;
  EXPECT_FALSE(t->IsAlive());
}

// --- Space conversions -------------------------------------------------------------------------

TEST(TransformSpaces, PointsVectorsAndDirections) {
  Transform t;
  t.SetPosition({1, 0, 0});
  t.SetEulerAngles({0, 90, 0});
  t.SetLocalScale({2, 3, 4});

  // Yaw 90 maps {x, y, z} to {z, y, -x}. The point is scaled to {2, 3, 4}, turned to {4, 3, -2}
  // and moved by {1, 0, 0}. A vector skips the move, and a direction skips the scale too.
  EXPECT_THAT(t.TransformPoint({1, 1, 1}), VecNear(glm::vec3{5, 3, -2}));
  EXPECT_THAT(t.TransformVector({1, 1, 1}), VecNear(glm::vec3{4, 3, -2}));
  EXPECT_THAT(t.TransformDirection({1, 1, 1}), VecNear(glm::vec3{1, 1, -1}));
  EXPECT_THAT(t.InverseTransformPoint({5, 3, -2}), VecNear(glm::vec3{1, 1, 1}));
  EXPECT_THAT(t.InverseTransformVector({4, 3, -2}), VecNear(glm::vec3{1, 1, 1}));
  EXPECT_THAT(t.InverseTransformDirection({1, 1, -1}), VecNear(glm::vec3{1, 1, 1}));
}

// The parent's uneven scale acts on an already rotated child, so the combined matrix contains
// shear. An inverse built from one world rotation and lossyScale would not undo that; the
// conversions have to reverse the whole chain.
TEST(TransformSpaces, RoundTripUnderNonUniformScaledHierarchy) {
  Transform parent, child;
  parent.SetPosition({3, -1, 2});
  parent.SetEulerAngles({15, 40, -25});
  parent.SetLocalScale({2, 1, 0.5f});
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 2, 3});
  child.SetLocalEulerAngles({-30, 70, 10});
  child.SetLocalScale({1, 3, 2});

  for (const glm::vec3 p : {glm::vec3{0}, glm::vec3{1, 2, 3}, glm::vec3{-4, 0.5f, 7}}) {
    SCOPED_TRACE(testing::Message() << p);
    EXPECT_THAT(child.InverseTransformPoint(child.TransformPoint(p)), VecNear(p));
    EXPECT_THAT(child.TransformPoint(child.InverseTransformPoint(p)), VecNear(p));
    EXPECT_THAT(child.InverseTransformVector(child.TransformVector(p)), VecNear(p));
    EXPECT_THAT(child.InverseTransformDirection(child.TransformDirection(p)), VecNear(p));
    // The expected point is built by hand from the child's local values: scale first, then
    // rotation, then translation. The w of 1 is what makes the translation apply.
    EXPECT_THAT(child.TransformPoint(p),
                VecNear(parent.TransformPoint(glm::vec3(glm::translate(glm::mat4(1), {1, 2, 3}) *
                                                        glm::mat4_cast(Euler({-30, 70, 10})) *
                                                        glm::vec4(p * glm::vec3{1, 3, 2}, 1)))));
  }
  // Column 3 of the local-to-world matrix is the child's origin in world space, so the inverse
  // matrix must take it to zero.
  EXPECT_THAT(glm::vec3(child.worldToLocalMatrix() * child.localToWorldMatrix()[3]),
              VecNear(glm::vec3{0}));
}

// --- Turning and moving ------------------------------------------------------------------------

TEST(TransformTurning, LookAtPointsForwardAtTheTarget) {
  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 target;
    float parentYaw;
  };
  for (const Case& c : std::vector<Case>{{"ahead", {0, 0, 0}, {0, 0, 5}, 0},
                                         {"behind", {0, 0, 0}, {0, 0, -5}, 0},
                                         {"side", {1, 2, 3}, {-4, 2, 3}, 0},
                                         {"diagonal", {1, 1, 1}, {3, 4, -2}, 0},
                                         {"under a turned parent", {1, 1, 1}, {3, 4, -2}, 130},
                                         {"straight above", {1, 1, 1}, {1, 9, 1}, 0},
                                         {"straight below", {1, 1, 1}, {1, -9, 1}, 45}}) {
    SCOPED_TRACE(c.name);
    Transform parent, t;
    // The turned and scaled parent shows whether LookAt converts its world rotation into a local
    // one; without that, the case with yaw 130 would point elsewhere.
    parent.SetEulerAngles({0, c.parentYaw, 0});
    parent.SetLocalScale({2, 2, 2});
    t.SetParent(&parent, false);
    // Set after parenting and in world space, so c.from is the true starting point whatever the
    // parent's scale and yaw.
    t.SetPosition(c.from);

    t.LookAt(c.target);

    const glm::vec3 direction = glm::normalize(c.target - c.from);
    EXPECT_THAT(t.forward(), VecNear(direction));
    // Looking straight up or down makes the direction parallel to the up axis, where a cross
    // product of the two has zero length and normalizing it would yield NaN.
    EXPECT_FALSE(glm::any(glm::isnan(t.rotation())));
    if (std::abs(direction.y) < 0.99f) {
      EXPECT_NEAR(t.right().y, 0.0f, kTolerance) << "no roll";
      // A level right axis alone would also accept an upside-down pose, so up must point upwards
      // as well.
      EXPECT_GT(t.up().y, 0.0f);
    }
  }
}

TEST(TransformTurning, LookAtTransformAndSetForward) {
  Transform t, target;
  target.SetPosition({-3, 0, 0});
  t.LookAt(target);
  EXPECT_THAT(t.forward(), VecNear(glm::vec3{-1, 0, 0}));

  // The length of 2 must not matter; the resulting forward is a unit vector.
  t.SetForward({0, 0, -2});
  EXPECT_THAT(t.forward(), VecNear(glm::vec3{0, 0, -1}));
  EXPECT_THAT(t.up(), VecNear(kUp));

  t.SetForward({0, 0, 0});
  EXPECT_THAT(t.forward(), VecNear(glm::vec3{0, 0, -1})) << "zero direction is ignored";

  // Straight up has no defined roll: the turn keeps the current heading instead of snapping
  t.SetEulerAngles({0, 90, 0});
  t.LookAt(t.position() + glm::vec3{0, 4, 0});
  EXPECT_THAT(t.forward(), VecNear(kUp));
  // Right stays where yaw 90 had put it, so the turn is a pure pitch about that axis.
  EXPECT_THAT(t.right(), VecNear(glm::vec3{0, 0, -1}));
}

TEST(TransformTurning, RotateAndTranslateInSelfOrWorldSpace) {
  struct Case {
    bool worldSpace;
    glm::vec3 forwardAfterYaw;
    glm::vec3 positionAfterStep;
  };
  for (const Case& c :
       std::vector<Case>{{false, {1, 0, 0}, {1, 1, 0}}, {true, {0, -1, 0}, {0, 1, 1}}}) {
    SCOPED_TRACE(c.worldSpace);
    Transform t;
    t.SetPosition({0, 1, 0});
    t.SetEulerAngles({90, 0, 0});  // facing down

    // Facing down, a yaw about the transform's own up axis swings forward to {1, 0, 0}. About
    // world up, which is parallel to forward, it leaves forward unchanged.
    t.Rotate({0, 90, 0}, c.worldSpace);
    EXPECT_THAT(t.forward(), VecNear(c.forwardAfterYaw));

    t.SetEulerAngles({0, 90, 0});
    // A step in self space follows the rotation but ignores scale: the position changes by 1 and
    // not by 5.
    t.SetLocalScale({5, 5, 5});
    t.Translate({0, 0, 1}, c.worldSpace);
    EXPECT_THAT(t.position(), VecNear(c.positionAfterStep));
  }
}

// --- Cached world matrix -----------------------------------------------------------------------

TEST(TransformCache, FollowsAnAncestorThatMoves) {
  Transform grandparent, parent, child;
  parent.SetParent(&grandparent, false);
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  // This read gives the child a current world matrix before the grandparent moves. Without it, a
  // missed invalidation two levels up could go unnoticed. The reads after each later change serve
  // the same purpose.
  EXPECT_THAT(child.position(), VecNear(glm::vec3{0, 0, 1}));

  grandparent.SetPosition({10, 0, 0});
  EXPECT_THAT(child.position(), VecNear(glm::vec3{10, 0, 1}));
  grandparent.SetEulerAngles({0, 90, 0});
  // The child's offset {0, 0, 1} turns with the grandparent to {1, 0, 0}, giving x = 11. Scaling
  // by 3 below stretches that same offset to 3, giving 13.
  EXPECT_THAT(child.position(), VecNear(glm::vec3{11, 0, 0}));
  EXPECT_THAT(child.forward(), VecNear(glm::vec3{1, 0, 0}));
  grandparent.SetLocalScale({3, 3, 3});
  EXPECT_THAT(glm::vec3(child.localToWorldMatrix()[3]), VecNear(glm::vec3{13, 0, 0}));
  EXPECT_THAT(child.lossyScale(), VecNear(glm::vec3{3, 3, 3}));
}

// Recomputes the world matrix from the local values up to the root without using the matrix under
// test. It shows that matrix and local pose agree, not that a world-space setter reached its
// target. The recursion ends only if the parent chain has no cycle.
glm::mat4 ReferenceWorld(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1), t.localScale());
  return t.parent() ? ReferenceWorld(*t.parent()) * local : local;
}

::testing::AssertionResult MatchesReference(const Transform& t) {
  const glm::mat4 expected = ReferenceWorld(t), actual = t.localToWorldMatrix();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // The bound is 0.001 near zero and grows with the entry, reaching 0.1 for a value of 99,
      // because rounding errors scale with the products of nested transforms.
      if (std::abs(actual[col][row] - expected[col][row]) >
          1e-3f * (1.0f + std::abs(expected[col][row]))) {
        return ::testing::AssertionFailure() << "cached " << actual << " expected " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TransformCache, StaysCorrectUnderAnySequenceOfChanges) {
  LogCapture capture;  // refused cycles log errors
  std::vector<std::unique_ptr<Transform>> nodes;
  for (int i = 0; i < 6; ++i) nodes.push_back(std::make_unique<Transform>());
  // The fixed seed lets a failing step be reproduced with the same build. Standard libraries may
  // turn the generator's output into floats differently, so the values can vary between platforms.
  std::mt19937 random(7);
  auto pick = [&] { return nodes[random() % nodes.size()].get(); };
  auto value = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  auto vec = [&](float lo, float hi) {
    return glm::vec3{value(lo, hi), value(lo, hi), value(lo, hi)};
  };

  for (int step = 0; step < 400; ++step) {
    Transform* t = pick();
    switch (random() % 8) {
      case 0:
        t->SetLocalPosition(vec(-5, 5));
        break;
      case 1:
        t->SetPosition(vec(-5, 5));
        break;
      case 2:
        t->SetLocalEulerAngles(vec(-180, 180));
        break;
      case 3:
        t->SetEulerAngles(vec(-180, 180));
        break;
      case 4:
        // The range excludes zero, so every parent matrix can be inverted by the setters that take
        // world values.
        t->SetLocalScale(vec(0.5f, 2));
        break;
      case 5:
        t->Rotate(vec(-90, 90), random() % 2);
        break;
      case 6:
        t->Translate(vec(-1, 1), random() % 2);
        break;
      case 7:
        // Three times in four a node is picked, possibly t itself or one of its descendants. Those
        // calls are refused and leave the tree free of cycles, which ReferenceWorld depends on.
        // Otherwise t becomes a root.
        t->SetParent(random() % 4 ? pick() : nullptr, random() % 2);
        break;
    }
    // Reading just one random node leaves the others unread over several changes, so stale states
    // can pile up and combine. Checking all nodes at every step would refresh them each time and
    // hide such errors; the full check therefore runs every tenth step.
    ASSERT_TRUE(MatchesReference(*pick())) << "step " << step;
    if (step % 10 == 0) {
      for (const auto& node : nodes) ASSERT_TRUE(MatchesReference(*node)) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace engine
