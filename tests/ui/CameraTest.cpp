// Cameras: rays through pixels and world points back to pixels agree, the matrices the renderer takes
// project like worldToScreenPoint, and the main camera is found by flag or tag on an active object.

#include "platform/render/Camera.h"

#include "UiTestSupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// Places one camera off the origin, rotated and scaled, and checks its conversions mostly against
// one another. Pixels become rays, points on those rays go back to pixels, and the view and
// projection matrices must land on the same pixels as the direct call. The last tests add a second
// camera beside Eye to check how the main one is chosen and how several are ordered. The scale of
// 3 must not stretch distances: the near plane is still expected 0.5 from the position, not 1.5.
constexpr const char* kCameraScene = R"({"objects": [
  {"name": "Eye", "position": [1, 2, -10], "rotation": [20, 30, 0], "scale": [3, 3, 3],
   "components": [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.5, "farClip": 200}]}]})";

class CameraTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override { loadScene(kCameraScene); }
    Camera& eye() { return component<Camera>("Eye"); }
};

TEST_F(CameraTest, APointAlongAPixelsRayMapsBackToThatPixel) {
    const Vector2 screen{1080, 1920};
    // The centre alone would not show a wrong field of view or aspect ratio, because it maps to
    // forward under any of them.
    const Vector2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1500}, {1000, 20}};
    const Vector3 forward = eye().transform().forward();
    for (const Vector2 pixel : pixels) {
        const Ray ray = eye().screenPointToRay(pixel, screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - eye().transform().position(), forward), 0.5f, 1e-4f);
        for (float distance : {1.0f, 40.0f}) {
            const Vector3 world = ray.getPoint(distance);
            const Vector3 back = eye().worldToScreenPoint(world, screen);
            EXPECT_NEAR(back.x, pixel.x, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_NEAR(back.y, pixel.y, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
            // z is the depth along forward, not the straight distance from the camera, so for a
            // corner pixel it is the smaller of the two.
            EXPECT_NEAR(back.z, Vector3::Dot(world - eye().transform().position(), forward), 1e-3f);
            const Vector3 again = eye().screenToWorldPoint(back, screen);
            EXPECT_NEAR(Vector3::Distance(again, world), 0.0f, 1e-3f);
        }
    }
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndTheCentreLooksAlongForward) {
    const Vector2 screen{1080, 1920};
    const Transform& t = eye().transform();
    // Half of the scene's 50 degrees. The tangent is about 0.466, so at depth 10 the top edge lies
    // about 4.66 units above the centre line.
    const float halfHeight = std::tan(25.0f * Mathf::Deg2Rad);
    const Vector3 centre = eye().worldToScreenPoint(t.position() + t.forward() * 10.0f, screen);
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    const Vector3 top =
        eye().worldToScreenPoint(t.position() + (t.forward() + t.up() * halfHeight) * 10.0f, screen);
    EXPECT_NEAR(top.y, 1920.0f, 0.05f);
    const Vector3 right =
        eye().worldToScreenPoint(t.position() + t.right() * 3.0f + t.forward() * 10.0f, screen);
    EXPECT_GT(right.x, 540.0f) << "+X is screen right";
    const Vector3 behind = eye().worldToScreenPoint(t.position() - t.forward() * 5.0f, screen);
    EXPECT_LT(behind.z, 0.0f);
}

// Multiplies a column-major matrix by a column vector: row 0 of column 3, for example, is m[12].
// out has to start at zero because the products are added into it.
std::array<float, 4> multiply(const Camera::Matrix4& m, const std::array<float, 4>& v) {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[static_cast<std::size_t>(row)] +=
                m[static_cast<std::size_t>(column * 4 + row)] * v[static_cast<std::size_t>(column)];
        }
    }
    return out;
}

TEST_F(CameraTest, ViewAndProjectionMatricesProjectLikeWorldToScreenPoint) {
    const Vector2 screen{720, 1280};
    const Camera::Matrix4 view = eye().viewMatrix();
    const Camera::Matrix4 projection = eye().projectionMatrix(screen);
    const Transform& t = eye().transform();
    // The last two points sit on the near and far planes, at depths 0.5 and 200. They are read
    // again by index below, so their places in the array matter.
    const Vector3 points[] = {t.position() + t.forward() * 7.0f + t.right() * 1.5f - t.up() * 2.0f,
                              {4, -1, 30},
                              t.position() + t.forward() * 0.5f,
                              t.position() + t.forward() * 200.0f};
    for (const Vector3& p : points) {
        const std::array<float, 4> viewPoint = multiply(view, {p.x, p.y, p.z, 1.0f});
        const std::array<float, 4> clip = multiply(projection, viewPoint);
        const Vector3 expected = eye().worldToScreenPoint(p, screen);
        EXPECT_NEAR(viewPoint[2], expected.z, 1e-3f) << "view space looks down +Z";
        EXPECT_NEAR(clip[3], expected.z, 1e-3f);
        // Maps -1..1 to 0..720. The first point is 1.5 to the right at depth 7, where the half
        // width is about 1.84, so it divides to about 0.817 and lands near x = 654.
        EXPECT_NEAR((clip[0] / clip[3] + 1.0f) * 0.5f * screen.x, expected.x, 0.05f);
        EXPECT_NEAR((clip[1] / clip[3] + 1.0f) * 0.5f * screen.y, expected.y, 0.05f);
    }
    // Depth runs from -1 at the near plane to +1 at the far plane, as OpenGL clips.
    const auto nearClip = multiply(projection, multiply(view, {points[2].x, points[2].y, points[2].z, 1}));
    const auto farClip = multiply(projection, multiply(view, {points[3].x, points[3].y, points[3].z, 1}));
    EXPECT_NEAR(nearClip[2] / nearClip[3], -1.0f, 1e-3f);
    EXPECT_NEAR(farClip[2] / farClip[3], 1.0f, 1e-3f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstFlaggedOrTaggedOneThatIsShown) {
    EXPECT_EQ(Camera::main(scene()), nullptr) << "Eye is neither flagged nor tagged";
    GameObject& tagged = scene().createObject("Tagged");
    tagged.setTag("MainCamera");
    Camera& byTag = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene()), &byTag);

    eye().isMain = true;
    EXPECT_EQ(Camera::main(scene()), &eye()) << "enabled first";
    // This switches off the component alone, while the step after next hides the whole object.
    // Either takes the camera out of the search although its flag or tag stays set.
    eye().setEnabled(false);
    EXPECT_EQ(Camera::main(scene()), &byTag);
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
    eye().setEnabled(true);
    EXPECT_EQ(Camera::main(scene()), &eye());
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
    Camera& late = scene().createObject("Overlay").addComponent<Camera>();
    // Overlay is created second yet must come first, so depth outranks creation order.
    late.depth = -1.0f;
    const std::vector<Camera*> cameras = Camera::allCameras(engine());
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], &late);
    EXPECT_EQ(cameras[1], &eye());
}

} // namespace
} // namespace orbit::test
