// Tests for the device classifications, the vibrator calls and the camera rectangle, with a fake
// platform bridge standing in for the device.
#include "core/utils/device_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/utils/camera_tools.h"
#include "core/utils/desktop_platform_bridge.h"
#include "core/utils/display_metrics_android.h"
#include "core/utils/platform_bridge.h"
#include "core/utils/vibration_utils.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/world.h"

namespace device_utils_test {

using Orvane::Core::Runtime::Utils::AndroidDisplayMetrics;
using Orvane::Core::Runtime::Utils::CameraTools;
using Orvane::Core::Runtime::Utils::DesktopPlatformBridge;
using Orvane::Core::Runtime::Utils::DeviceType;
using Orvane::Core::Runtime::Utils::DeviceUtils;
using Orvane::Core::Runtime::Utils::DisplayMetricsAndroid;
using Orvane::Core::Runtime::Utils::PlatformBridge;
using Orvane::Core::Runtime::Utils::ScreenInfo;
using Orvane::Core::Runtime::Utils::VibrationUtils;

// Serves as both input and log: tests set the screen and metrics that the code under test reads,
// and vibrator calls are recorded for checking afterwards.
class FakeBridge final : public PlatformBridge {
 public:
  struct PatternCall {
    std::vector<int64_t> pattern;
    int32_t repeat;
  };

  ScreenInfo screen;
  AndroidDisplayMetrics metrics;
  std::vector<int64_t> durations;
  std::vector<PatternCall> patterns;
  int cancels = 0;

  ScreenInfo GetScreen() override { return screen; }
  AndroidDisplayMetrics GetDisplayMetrics() override { return metrics; }
  bool HasVibrator() override { return true; }
  void Vibrate(int64_t milliseconds) override { durations.push_back(milliseconds); }
  // The span only refers to the caller's memory, which may be gone by the time a test looks, so
  // the pattern is copied into a vector of its own.
  void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override {
    patterns.push_back({{pattern.begin(), pattern.end()}, repeat});
  }
  void CancelVibration() override { ++cancels; }
};

class DeviceUtilsTest : public ::testing::Test {
 protected:
  // Code under test reaches the bridge through PlatformBridge::Current(), so it has to be
  // installed before the test body runs.
  DeviceUtilsTest() { PlatformBridge::Install(&bridge_); }
  // The destructor body runs before bridge_ is destroyed, so the installed pointer never outlives
  // its object. Installing nullptr brings the desktop bridge back.
  ~DeviceUtilsTest() override { PlatformBridge::Install(nullptr); }

  FakeBridge bridge_;
};

TEST_F(DeviceUtilsTest, DeviceTypeNeedsASquarishShapeAndALargeDiagonal) {
  struct Case {
    const char* what;
    ScreenInfo screen;
    DeviceType expected;
  };
  // Inches are the pixel diagonal over the dpi: 2048 by 1536 has a diagonal of 2560, and 2560 /
  // 264 is about 9.7. Both limits are exclusive: a ratio of 1.6 or a diagonal of 6.5 (390 by 520
  // gives 650 / 100) is still a phone, while 391 by 520 gives about 6.51. A zero size or density
  // also ends as a phone.
  const Case cases[] = {
      {"4:3 at 9.7 inches", {2048, 1536, 264.0f}, DeviceType::Tablet},
      {"portrait 4:3 at 9.7 inches", {1536, 2048, 264.0f}, DeviceType::Tablet},
      {"tall phone", {1080, 2340, 400.0f}, DeviceType::Phone},
      {"tall screen of 25 inches", {1080, 2340, 100.0f}, DeviceType::Phone},
      {"ratio exactly 1.6", {1600, 1000, 100.0f}, DeviceType::Phone},
      {"ratio just below 1.6", {1599, 1000, 100.0f}, DeviceType::Tablet},
      {"diagonal exactly 6.5 inches", {390, 520, 100.0f}, DeviceType::Phone},
      {"diagonal just above 6.5 inches", {391, 520, 100.0f}, DeviceType::Tablet},
      {"square", {1000, 1000, 100.0f}, DeviceType::Tablet},
      {"unknown density", {2048, 1536, 0.0f}, DeviceType::Phone},
      {"unknown size", {0, 0, 264.0f}, DeviceType::Phone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GetDeviceType has to ask the bridge again on each call; an answer kept from the first row
    // would fail at the third.
    bridge_.screen = c.screen;
    EXPECT_EQ(DeviceUtils::GetDeviceType(), c.expected);
  }
}

TEST_F(DeviceUtilsTest, DisplayMetricsReadEachFieldOfTheBridge) {
  // Height comes before width in this struct. The seven values all differ, so an accessor reading
  // the wrong field is caught.
  bridge_.metrics = {2.75f, 440, 2400, 1080, 3.0f, 401.5f, 402.5f};
  EXPECT_EQ(DisplayMetricsAndroid::Density(), 2.75f);
  EXPECT_EQ(DisplayMetricsAndroid::DensityDPI(), 440);
  EXPECT_EQ(DisplayMetricsAndroid::HeightPixels(), 2400);
  EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 1080);
  EXPECT_EQ(DisplayMetricsAndroid::ScaledDensity(), 3.0f);
  EXPECT_EQ(DisplayMetricsAndroid::XDPI(), 401.5f);
  EXPECT_EQ(DisplayMetricsAndroid::YDPI(), 402.5f);
}

TEST_F(DeviceUtilsTest, IsTabletWhenThePixelDiagonalOverTheDensityExceeds6p6Inches) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t densityDpi;
    bool expected;
  };
  // The first row is 2560 / 320 = 8 inches. 396 by 528 gives exactly 660 / 100 = 6.6, which is not
  // enough, while 397 by 528 gives about 6.61. 50000 squared is 2.5 billion, above the 32-bit
  // signed maximum, so the squares need a wider type. Unlike GetDeviceType, the shape plays no
  // part.
  const Case cases[] = {
      {"8 inches", 1536, 2048, 320, true},
      {"5.33 inches", 1536, 2048, 480, false},
      {"exactly 6.6 inches", 396, 528, 100, false},
      {"just above 6.6 inches", 397, 528, 100, true},
      {"pixel counts whose squares overflow 32 bits", 50000, 50000, 1000, true},
      {"unknown density", 1536, 2048, 0, false},
      {"nothing read", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous row's metrics, so the result rests on the three fields set below.
    bridge_.metrics = {};
    bridge_.metrics.widthPixels = c.width;
    bridge_.metrics.heightPixels = c.height;
    bridge_.metrics.densityDpi = c.densityDpi;
    EXPECT_EQ(DisplayMetricsAndroid::IsTablet(), c.expected);
  }
}

TEST_F(DeviceUtilsTest, VibrationCallsReachTheVibratorUnchanged) {
  VibrationUtils::Vibrate(int64_t{250});
  VibrationUtils::Vibrate(int64_t{0});
  EXPECT_EQ(bridge_.durations, (std::vector<int64_t>{250, 0}));

  struct Case {
    std::vector<int64_t> pattern;
    int32_t repeat;
  };
  // The last row pairs an empty pattern with a repeat index of 3: the arguments are forwarded as
  // given, with no check of one against the other.
  const Case cases[] = {{{0, 100, 50, 200}, -1}, {{10, 20}, 0}, {{}, 3}};
  for (const Case& c : cases) VibrationUtils::Vibrate(c.pattern, c.repeat);
  // An assertion that stops the test, because the loop below indexes the recorded calls by row.
  ASSERT_EQ(bridge_.patterns.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(bridge_.patterns[i].pattern, cases[i].pattern);
    EXPECT_EQ(bridge_.patterns[i].repeat, cases[i].repeat);
  }

  VibrationUtils::Cancel();
  EXPECT_EQ(bridge_.cancels, 1);
  EXPECT_TRUE(VibrationUtils::HasVibrator());
}

TEST_F(DeviceUtilsTest, VibrateWithoutDurationIsOneShortVibration) {
  VibrationUtils::Vibrate();
  ASSERT_EQ(bridge_.durations.size(), 1u);
  // The exact length is left open: anything above 0 and up to 100 milliseconds passes.
  EXPECT_GT(bridge_.durations[0], 0);
  EXPECT_LE(bridge_.durations[0], 100);
}

TEST(DesktopPlatformBridgeTest, HasNoDisplayMetricsNoVibratorAndAConsistentScreen) {
  // Opened before the first bridge call, so the count at the end covers everything logged by the
  // queries and the vibration.
  engine::LogCapture capture;
  PlatformBridge::Install(nullptr);
  // A pointer cast gives null on a mismatch, where a reference cast would throw, so a wrong bridge
  // shows up as a plain test failure.
  EXPECT_NE(dynamic_cast<DesktopPlatformBridge*>(&PlatformBridge::Current()), nullptr);

  EXPECT_EQ(DisplayMetricsAndroid::Density(), 0.0f);
  EXPECT_EQ(DisplayMetricsAndroid::DensityDPI(), 0);
  EXPECT_EQ(DisplayMetricsAndroid::HeightPixels(), 0);
  EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 0);
  EXPECT_EQ(DisplayMetricsAndroid::ScaledDensity(), 0.0f);
  EXPECT_EQ(DisplayMetricsAndroid::XDPI(), 0.0f);
  EXPECT_EQ(DisplayMetricsAndroid::YDPI(), 0.0f);
  EXPECT_FALSE(DisplayMetricsAndroid::IsTablet());
  EXPECT_FALSE(VibrationUtils::HasVibrator());
  VibrationUtils::Vibrate();

  // With or without a display: either the whole size is known or none of it
  const ScreenInfo screen = PlatformBridge::Current().GetScreen();
  // Compares two truth values, so it passes when both sizes are positive or neither is, and fails
  // when only one is known.
  EXPECT_EQ(screen.width > 0, screen.height > 0);
  EXPECT_GE(screen.dpi, 0.0f);
  // Asking for hardware that is not there is an ordinary case on the desktop and must not log a
  // warning or an error.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0);
}

void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

class CameraToolsTest : public ::testing::Test {
 protected:
  engine::Camera& AddCamera(const char* name, float orthographicSize, glm::vec3 position) {
    engine::GameObject& object = world_.CreateGameObject(name);
    object.transform().SetPosition(position);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // This is half the height of the view: a size of 5 shows 10 units from bottom to top, and the
    // width is that height times the aspect.
    camera.orthographicSize = orthographicSize;
    return camera;
  }

  // The camera's aspect is the screen's
  void SetScreen(float aspect) { renderer_.SetScreenSize({static_cast<int>(1000 * aspect), 1000}); }

  CameraToolsTest() {
    world_.SetRenderer(&renderer_);
    SetScreen(0.5f);
  }

  // Declared before world_ and therefore destroyed after it, so the renderer pointer given to the
  // world stays valid for the world's whole life.
  engine::NullRenderer renderer_{{500, 1000}};
  engine::World world_;
};

TEST_F(CameraToolsTest, RectIsTheOrthographicViewCentredOnTheCameraWorldXY) {
  struct Case {
    float orthographicSize;
    float aspect;
    glm::vec3 position;
    engine::Rect expected;
  };
  // First row: the height is 2 * 5 = 10 and the width 10 * 0.5 = 5, so the lower corner is (1 -
  // 2.5, 2 - 5) = (-1.5, -3). The depths of -10 and 5 in the other rows have no effect.
  const Case cases[] = {
      {5.0f, 0.5f, {1.0f, 2.0f, 0.0f}, {-1.5f, -3.0f, 5.0f, 10.0f}},
      {1.0f, 2.0f, {0.0f, 0.0f, -10.0f}, {-2.0f, -1.0f, 4.0f, 2.0f}},
      {3.0f, 1.0f, {-4.0f, 6.0f, 5.0f}, {-7.0f, 3.0f, 6.0f, 6.0f}},
  };
  for (const Case& c : cases) {
    engine::Camera& camera = AddCamera("Camera", c.orthographicSize, c.position);
    // Set after the camera exists, so the rectangle has to use the aspect at the time of the call,
    // not the one at creation.
    SetScreen(c.aspect);
    ExpectRect(CameraTools::GetScreenRect(camera), c.expected);
  }

  SetScreen(0.5f);
  engine::GameObject& rig = world_.CreateGameObject("Rig");
  rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
  engine::Camera& child = AddCamera("Child", 5.0f, {0.0f, 0.0f, 0.0f});
  child.transform().SetParent(&rig.transform(), false);
  // Set after parenting, so it is relative to the rig: the world position is (10, 3), and the
  // rectangle starts at (10 - 2.5, 3 - 5) = (7.5, -2). Using the local position would give the
  // wrong place.
  child.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
  ExpectRect(CameraTools::GetScreenRect(child), {7.5f, -2.0f, 5.0f, 10.0f});
}

TEST_F(CameraToolsTest, WithoutArgumentsUsesTheEnabledCameraTaggedMainCamera) {
  AddCamera("Side", 1.0f, {50.0f, 50.0f, 0.0f});
  engine::Camera& hidden = AddCamera("Hidden", 2.0f, {-50.0f, 0.0f, 0.0f});
  hidden.gameObject().SetTag("MainCamera");
  // Tagged like the real one and created before it, so a search that ignored the active state
  // could return this camera instead.
  hidden.gameObject().SetActive(false);
  engine::Camera& main = AddCamera("Main", 5.0f, {1.0f, 2.0f, 0.0f});
  main.gameObject().SetTag("MainCamera");

  ExpectRect(CameraTools::GetScreenRect(), {-1.5f, -3.0f, 5.0f, 10.0f});

  // The tag is now held only by a disabled camera and one on an inactive object, so the lookup
  // finds none, logs an error and gives an empty rectangle.
  main.SetEnabled(false);
  engine::LogCapture capture;
  ExpectRect(CameraTools::GetScreenRect(), {});
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no main camera"));

  // Activating the object is enough to make its camera the main one: size 2 gives a view 2 wide
  // and 4 high around (-50, 0).
  hidden.gameObject().SetActive(true);
  ExpectRect(CameraTools::GetScreenRect(), {-51.0f, -2.0f, 2.0f, 4.0f});
}

TEST_F(CameraToolsTest, ADestroyedCameraIsNoLongerMain) {
  engine::Camera& main = AddCamera("Main", 5.0f, {0.0f, 0.0f, 0.0f});
  main.gameObject().SetTag("MainCamera");
  // Shows that the camera was found before the destruction, so the null result afterwards means
  // something. `main` is a dangling reference once its object is destroyed and must not be used
  // again.
  ASSERT_EQ(engine::Camera::Main(world_), &main);
  world_.DestroyImmediate(&main.gameObject());
  EXPECT_EQ(engine::Camera::Main(world_), nullptr);
}

}  // namespace device_utils_test
