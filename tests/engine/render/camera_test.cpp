// Tests for the camera: left-handed view conventions, screen points (y down) to rays and back,
// agreement with the GL matrices, the aspect from the renderer, and choosing the main camera.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/null_renderer.h"
#include "engine/world.h"

namespace engine {
namespace {

// Checks a camera's projection against known geometry, against its own inverse and against its GL
// matrices, then how cameras are picked and ordered within a world. The fixture attaches a 540 by
// 960 null renderer, from which cameras take their pixel size, and MakeCamera places and aims an
// object before adding the camera to it. Cameras stay in the world until the test ends, so lookups
// that search the world see each one made so far.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { world_.SetRenderer(&screen_); }

  Camera& MakeCamera(glm::vec3 position, glm::vec3 target, bool orthographic = false) {
    GameObject& object = world_.CreateGameObject("Camera");
    object.transform().SetPosition(position);
    object.transform().LookAt(target);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = orthographic;
    return camera;
  }

  // Declared before world_ and so destroyed after it, which keeps the world's renderer pointer
  // valid for the world's whole life.
  NullRenderer screen_{{540, 960}};
  World world_;
};

TEST_F(CameraTest, ACameraBehindAndAboveTheOriginSeesItAtTheScreenCentre) {
  Camera& camera = MakeCamera({0, 10, -10}, glm::vec3(0.0f));
  glm::vec3 origin = camera.WorldToScreenPoint(glm::vec3(0.0f));
  EXPECT_NEAR(origin.x, 270.0f, 1e-3f);
  EXPECT_NEAR(origin.y, 480.0f, 1e-3f);
  // The z of a screen point is the distance along the view direction: here the square root of 10
  // squared plus 10 squared, about 14.14.
  EXPECT_NEAR(origin.z, std::sqrt(200.0f), 1e-3f);

  // x right stays right on screen; up and further away (+z) both rise, and screen y grows down
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 270.0f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 1, 0}).y, 480.0f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, 1}).y, 480.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 1}).x, 270.0f, 1e-3f);
  // Behind the camera is negative depth
  EXPECT_LT(camera.WorldToScreenPoint({0, 20, -20}).z, 0.0f);

  Ray centre = camera.ScreenPointToRay({270.0f, 480.0f});
  EXPECT_LT(glm::length(centre.direction - glm::normalize(glm::vec3(0, -1, 1))), 1e-5f);
}

TEST_F(CameraTest, ScreenPointsAndRaysAreInverse) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera({3, 8, -12}, {0, 1, 2}, orthographic);
    camera.orthographicSize = 7.0f;
    glm::vec3 eye = camera.transform().position();
    glm::vec3 forward = camera.transform().forward();
    for (glm::vec3 point : {glm::vec3(0.0f), glm::vec3(4, 0, 5), glm::vec3(-6, 2, 1),
                            glm::vec3(2, -1, 20), glm::vec3(-3, 5, -4)}) {
      glm::vec3 screen = camera.WorldToScreenPoint(point);
      Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // Rays start on the near plane, not at the eye. Measuring along forward makes one check fit
      // both projections, since an orthographic origin also lies off to the side of the eye.
      EXPECT_NEAR(glm::dot(ray.origin - eye, forward), camera.nearClipPlane, 1e-4f);
      // With a unit direction this dot product is the distance along the ray to the spot nearest
      // the point; the ray passes through the point if the two coincide.
      float along = glm::dot(point - ray.origin, ray.direction);
      EXPECT_GT(along, 0.0f);
      EXPECT_LT(glm::distance(ray.GetPoint(along), point), 1e-3f) << point.x << " " << point.z;
    }
  }
}

TEST_F(CameraTest, TheGlMatricesPutPointsWhereTheScreenMathDoes) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera({-2, 6, -9}, {1, 0, 3}, orthographic);
    camera.farClipPlane = 50.0f;
    glm::mat4 clipFromWorld = camera.projectionMatrix() * camera.viewMatrix();
    for (glm::vec3 point : {glm::vec3(1, 0, 3), glm::vec3(3, 1, 8), glm::vec3(-1, 2, 0)}) {
      glm::vec4 clip = clipFromWorld * glm::vec4(point, 1.0f);
      // The divide by w matters for perspective, where w grows with depth; for an orthographic
      // camera it is 1.
      glm::vec3 ndc = glm::vec3(clip) / clip.w;
      glm::vec3 screen = camera.WorldToScreenPoint(point);
      // GL's window y runs up, the screen's down
      EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 540.0f, screen.x, 1e-2f);
      // An ndc.y of 1, the top in GL, gives 0, and -1 gives 960.
      EXPECT_NEAR((1.0f - ndc.y) * 0.5f * 960.0f, screen.y, 1e-2f);
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
    }
    // A point 60 units ahead lies past the far plane at 50, so its normalized depth must exceed 1.
    glm::vec4 beyond =
        clipFromWorld *
        glm::vec4(camera.transform().position() + camera.transform().forward() * 60.0f, 1.0f);
    EXPECT_GT(beyond.z / beyond.w, 1.0f);
  }
}

TEST_F(CameraTest, TheAspectComesFromTheRendererOrThePhoneDefault) {
  Camera& camera = MakeCamera({0, 0, -5}, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
  screen_.SetScreenSize({1000, 500});
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint(glm::vec3(0.0f)).x, 500.0f, 1e-3f);
  world_.SetRenderer(nullptr);
  // The renderer just removed was 1000 by 500, so this size can only be the default and not one
  // kept from before.
  EXPECT_EQ(camera.pixelSize(), glm::vec2(540.0f, 960.0f));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  EXPECT_EQ(Camera::Main(world_), nullptr);
  Camera& first = MakeCamera({0, 0, -5}, glm::vec3(0.0f));
  Camera& tagged = MakeCamera({0, 0, -6}, glm::vec3(0.0f));
  EXPECT_EQ(Camera::Main(world_), nullptr) << "an untagged camera is not the main one";
  tagged.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world_), &tagged);
  first.gameObject().SetTag("MainCamera");
  // Creation order decides, not the order of tagging: this camera was tagged last and still wins.
  EXPECT_EQ(Camera::Main(world_), &first) << "the first created of two tagged";
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world_), &tagged);
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world_), nullptr);
}

TEST_F(CameraTest, CamerasDrawByDepthWhileTheirObjectsAreActiveEachSeeingItsLayers) {
  Camera& level = MakeCamera({0, 0, -5}, glm::vec3(0.0f));
  Camera& overlay = MakeCamera({0, 0, -6}, glm::vec3(0.0f));
  Camera& under = MakeCamera({0, 0, -7}, glm::vec3(0.0f));
  overlay.depth = 1.0f;
  under.depth = -1.0f;
  // The cameras were created as level, overlay, under, so this order can come only from depth: -1,
  // then the default, then 1.
  EXPECT_EQ(Camera::DrawOrder(world_), (std::vector<Camera*>{&under, &level, &overlay}));
  overlay.gameObject().SetActive(false);
  under.SetEnabled(false);
  EXPECT_EQ(Camera::DrawOrder(world_), (std::vector<Camera*>{&level}));
  overlay.gameObject().SetActive(true);
  EXPECT_EQ(Camera::DrawOrder(world_), (std::vector<Camera*>{&level, &overlay}));

  overlay.cullingMask = 1u << 5;
  // Layers -1 and 32 fall outside the 32 bits of the mask; they must give false, although shifting
  // by such amounts is undefined in C++.
  for (int layer : {-1, 0, 4, 6, 31, 32}) EXPECT_FALSE(overlay.Sees(layer)) << layer;
  EXPECT_TRUE(overlay.Sees(5));
  EXPECT_TRUE(level.Sees(0) && level.Sees(31));
}

}  // namespace
}  // namespace engine
