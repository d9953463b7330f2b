// Tests for UI layout: anchors, pivots and size deltas in the parent's rectangle, scales through
// the hierarchy, the canvas scaler and the screen conversions.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

void ExpectRect(const Rect& seen, const Rect& expected) {
  EXPECT_NEAR(seen.x, expected.x, 1e-3f);
  EXPECT_NEAR(seen.y, expected.y, 1e-3f);
  EXPECT_NEAR(seen.width, expected.width, 1e-3f);
  EXPECT_NEAR(seen.height, expected.height, 1e-3f);
}

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceAnElementInTheCanvas) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  // The canvas is 1080 x 1920 units
  const Case table[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {440, 910, 200, 100}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -60},
       {20, 30, 1040, 1860}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
      {"pivot in a corner",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0},
       {0, 0},
       {100, 100},
       {440, 960, 100, 100}},
      // The anchored position counts from the point between the anchors that the pivot picks
      {"stretched, pivot off centre",
       {0.25f, 0},
       {0.75f, 0},
       {0, 0},
       {5, 5},
       {0, 10},
       {275, 5, 540, 10}},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    GameObject& object = world_.CreateGameObject(entry.name, &canvas_->transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = entry.anchorMin;
    rect.anchorMax = entry.anchorMax;
    rect.pivot = entry.pivot;
    rect.anchoredPosition = entry.position;
    rect.sizeDelta = entry.sizeDelta;
    ExpectRect(rect.canvasRect(), entry.expected);
    // Its own rectangle is the same size, measured from its pivot
    ExpectRect(rect.rect(),
               {-entry.pivot.x * entry.expected.width, -entry.pivot.y * entry.expected.height,
                entry.expected.width, entry.expected.height});
  }
}

TEST_F(UiLayoutTest, ChildrenArePlacedInTheirParentsRectangle) {
  GameObject& panel = Element("Panel", {540, 960}, {200, 100});
  GameObject& child = world_.CreateGameObject("Child", &panel.transform());
  auto& rect = child.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  rect.anchoredPosition = {10.0f, -10.0f};
  rect.sizeDelta = {50.0f, 20.0f};
  ExpectRect(rect.canvasRect(), {450, 980, 50, 20});

  // Moving the parent moves the child; an object without a rectangle fills its parent's
  panel.GetComponent<RectTransform>()->anchoredPosition += glm::vec2(100.0f, 0.0f);
  ExpectRect(rect.canvasRect(), {550, 980, 50, 20});
  GameObject& filler = world_.CreateGameObject("Filler", &panel.transform());
  ExpectRect(RectTransform::LayoutOf(filler).canvasRect(), {540, 910, 200, 100});
}

TEST_F(UiLayoutTest, ScalesApplyAroundThePivotAndCarryDownTheHierarchy) {
  GameObject& panel = Element("Panel", {540, 960}, {200, 100});
  panel.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
  ExpectRect(panel.GetComponent<RectTransform>()->canvasRect(), {340, 935, 400, 50});
  GameObject& child = Element("Child", {0, 0}, {20, 20}, &panel.transform());
  // The child's centre sits on the panel's lower-left corner; its size takes the panel's scale
  ExpectRect(child.GetComponent<RectTransform>()->canvasRect(), {320, 930, 40, 10});
  // Scaled to nothing, a point cannot be brought into its space
  panel.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(child.GetComponent<RectTransform>()->ScreenPointToLocal({270, 480}).has_value());
}

TEST_F(UiLayoutTest, ScreenPointsMapToCanvasUnitsWithYUp) {
  // 540 x 960 pixels show 1080 x 1920 units; screen y grows downwards
  EXPECT_EQ(canvas_->ScreenToCanvas({0, 960}), glm::vec2(0, 0));
  EXPECT_EQ(canvas_->ScreenToCanvas({270, 0}), glm::vec2(540, 1920));
  EXPECT_EQ(canvas_->CanvasToScreen({1080, 0}), glm::vec2(540, 960));

  GameObject& button = Element("Button", {100, 1800}, {100, 100});
  auto& rect = *button.GetComponent<RectTransform>();
  auto local = rect.ScreenPointToLocal({50, 60});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 0.0f, 1e-4f);
  EXPECT_NEAR(local->y, 0.0f, 1e-4f);
  EXPECT_TRUE(rect.ContainsScreenPoint({26, 36}));
  EXPECT_FALSE(rect.ContainsScreenPoint({24, 60}));
  EXPECT_FALSE(rect.ContainsScreenPoint({50, 86}));
}

TEST_F(UiLayoutTest, ARootCanvasCoversTheScreenWhateverItsOwnRectangleSays) {
  auto& own = canvas_->gameObject().AddComponent<RectTransform>();
  own.sizeDelta = {10.0f, 10.0f};
  ExpectRect(RectTransform::LayoutOf(canvas_->gameObject()).canvasRect(), {0, 0, 1080, 1920});
  // An inner canvas is laid out like any element
  GameObject& inner = Element("Inner", {540, 960}, {100, 100});
  inner.AddComponent<Canvas>();
  ExpectRect(inner.GetComponent<RectTransform>()->canvasRect(), {490, 910, 100, 100});
}

TEST_F(UiLayoutTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
  GameObject& object = world_.CreateGameObject("Stretched", &canvas_->transform());
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.SetOffsets({10.0f, 20.0f}, {-30.0f, -40.0f});
  EXPECT_EQ(rect.offsetMin(), glm::vec2(10.0f, 20.0f));
  EXPECT_EQ(rect.offsetMax(), glm::vec2(-30.0f, -40.0f));
  ExpectRect(rect.canvasRect(), {10, 20, 1040, 1860});
}

TEST(CanvasScalerTest, BlendsTheWidthAndHeightRatiosByMatch) {
  struct Case {
    glm::vec2 screen;
    float match;
    float expected;
  };
  const Case table[] = {
      {{540, 960}, 0.5f, 0.5f},
      {{1080, 1920}, 0.5f, 1.0f},
      {{1080, 1080}, 0.0f, 1.0f},
      {{1080, 1080}, 1.0f, 0.5625f},
      {{1080, 1080}, 0.5f, 0.75f},
      // Twice as wide as the reference and as tall: the geometric blend of 2 and 1
      {{2160, 1920}, 0.5f, 1.41421356f},
      // Out-of-range match is clamped; an empty screen keeps scale 1
      {{1080, 1080}, 3.0f, 0.5625f},
      {{0, 0}, 0.5f, 1.0f},
  };
  CanvasScaler scaler;
  for (const Case& entry : table) {
    SCOPED_TRACE(testing::Message()
                 << entry.screen.x << "x" << entry.screen.y << " match " << entry.match);
    scaler.matchWidthOrHeight = entry.match;
    EXPECT_NEAR(scaler.ScaleFactor(entry.screen), entry.expected, 1e-5f);
  }
}

TEST_F(UiLayoutTest, TheCanvasFollowsTheScreenSize) {
  screen_.SetScreenSize({1080, 1080});
  EXPECT_NEAR(canvas_->scaleFactor(), 0.75f, 1e-5f);
  EXPECT_NEAR(canvas_->size().x, 1440.0f, 1e-2f);
  EXPECT_NEAR(canvas_->size().y, 1440.0f, 1e-2f);
  // A corner-anchored element stays in its corner
  GameObject& badge = world_.CreateGameObject("Badge", &canvas_->transform());
  auto& rect = badge.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  rect.sizeDelta = {100.0f, 100.0f};
  ExpectRect(rect.canvasRect(), {1340, 1340, 100, 100});
  // Without a scaler a canvas unit is a pixel
  canvas_->GetComponent<CanvasScaler>()->SetEnabled(false);
  EXPECT_EQ(canvas_->scaleFactor(), 1.0f);
  ExpectRect(rect.canvasRect(), {980, 980, 100, 100});
}

}  // namespace
}  // namespace engine
