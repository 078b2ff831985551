#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/CameraMath.h"
#include "platform/render/Frustum.h"

namespace {

constexpr Vec2 kViewport{1280, 720};
constexpr float kFov = 50.0f;

// Above and behind the near side of the board, pitched down 60 degrees, as the match camera stands.
Mat4 BoardCamera() { return Mat4::Trs({0.1f, 0.87f, -0.5f}, Quat::Euler(60, 10, 0), Vec3::One()); }

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST(CameraMath, ViewMirrorsZSoTheCameraLooksDownItsPlusZWithPlusXOnTheRight) {
    Mat4 cam = BoardCamera();
    Mat4 vp = CameraMath::ViewProjection(cam, kFov, kViewport.x / kViewport.y, 0.01f, 50.0f);
    Vec3 pos{cam.m[3][0], cam.m[3][1], cam.m[3][2]};
    Vec3 fwd = cam.TransformDirection({0, 0, 1}), right = cam.TransformDirection({1, 0, 0});
    Vec3 up = cam.TransformDirection({0, 1, 0});
    auto ndc = [&](Vec3 w) {
        Vec4 c = vp * Vec4(w, 1);
        return Vec3{c.x / c.w, c.y / c.w, c.z / c.w};
    };
    ExpectNear(ndc(pos + fwd), {0, 0, ndc(pos + fwd).z}, 1e-5f, "forward lands at the centre");
    EXPECT_GT(ndc(pos + fwd + right * 0.1f).x, 0.0f);
    EXPECT_GT(ndc(pos + fwd + up * 0.1f).y, 0.0f);
    // Depth grows with distance and the near/far planes map to -1/+1.
    EXPECT_NEAR(ndc(pos + fwd * 0.01f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndc(pos + fwd * 50.0f).z, 1.0f, 1e-3f);
    EXPECT_LT(ndc(pos + fwd * 1.0f).z, ndc(pos + fwd * 2.0f).z);
}

TEST(CameraMath, ScreenPointToRayUsesBottomLeftPixelsAndStartsOnTheNearPlane) {
    Mat4 cam = BoardCamera();
    Vec3 pos{cam.m[3][0], cam.m[3][1], cam.m[3][2]};
    Vec3 fwd = cam.TransformDirection({0, 0, 1}).Normalized();
    Vec3 right = cam.TransformDirection({1, 0, 0}).Normalized(), up = cam.TransformDirection({0, 1, 0}).Normalized();
    float tanHalf = std::tan(kFov * 0.5f * kDeg2Rad), aspect = kViewport.x / kViewport.y;
    struct Row {
        const char* name;
        Vec2 pixel;
        Vec3 expectedDir;
    };
    const Row rows[] = {
        {"centre", {640, 360}, fwd},
        {"bottom-left corner", {0, 0}, (fwd - right * (tanHalf * aspect) - up * tanHalf).Normalized()},
        {"top edge middle", {640, 720}, (fwd + up * tanHalf).Normalized()},
        {"right edge middle", {1280, 360}, (fwd + right * (tanHalf * aspect)).Normalized()},
    };
    for (const Row& r : rows) {
        Ray ray = CameraMath::ScreenPointToRay(r.pixel, kViewport, cam, kFov, 0.02f);
        ExpectNear(ray.direction, r.expectedDir, 1e-5f, r.name);
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f) << r.name;
        EXPECT_NEAR(Dot(ray.origin - pos, fwd), 0.02f, 1e-6f) << r.name << ": origin on the near plane";
    }
}

TEST(CameraMath, WorldToScreenPointInvertsScreenPointToRay) {
    Mat4 cam = BoardCamera();
    // A picked board point projects back onto the pixel it was picked from.
    for (Vec2 px : {Vec2{100, 80}, Vec2{640, 360}, Vec2{1200, 700}, Vec2{20, 650}}) {
        Ray ray = CameraMath::ScreenPointToRay(px, kViewport, cam, kFov, 0.01f);
        float enter = 0;
        ASSERT_TRUE(Plane(Vec3::Up(), Vec3::Zero()).Raycast(ray, enter)) << px.x << "," << px.y;
        Vec3 s = CameraMath::WorldToScreenPoint(ray.GetPoint(enter), kViewport, cam, kFov);
        EXPECT_NEAR(s.x, px.x, 1e-2f);
        EXPECT_NEAR(s.y, px.y, 1e-2f);
        EXPECT_GT(s.z, 0.0f);
    }
    EXPECT_LT(CameraMath::WorldToScreenPoint({0.1f, 2.0f, -2.0f}, kViewport, cam, kFov).z, 0.0f) << "behind";
}

TEST(CameraMath, TransformBoundsMatchesTheTransformedCorners) {
    Bounds local{{-0.1f, -0.02f, -0.3f}, {0.2f, 0.05f, 0.1f}};
    Mat4 model = Mat4::Trs({1, 2, 3}, Quat::Euler(20, 35, -70), {2, 0.5f, 1.5f});
    Bounds b = CameraMath::TransformBounds(local, model);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        Vec3 p = model.TransformPoint({(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                       (i & 4) ? local.max.z : local.min.z});
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    ExpectNear(b.min, lo, 1e-5f, "min");
    ExpectNear(b.max, hi, 1e-5f, "max");
}

TEST(Frustum, BoxesInsideStraddlingAndOutside) {
    Mat4 cam = Mat4::Trs({0, 0, 0}, Quat::Identity(), Vec3::One());  // looks down +z
    Frustum f = Frustum::FromViewProjection(CameraMath::ViewProjection(cam, 60.0f, 1.0f, 0.1f, 10.0f));
    auto box = [](Vec3 c, float h) { return Bounds{c - Vec3{h, h, h}, c + Vec3{h, h, h}}; };
    // At distance 5 the half-height of the view is 5 * tan(30) = 2.887.
    struct Row {
        const char* name;
        Bounds b;
        bool visible;
    };
    const Row rows[] = {
        {"ahead", box({0, 0, 5}, 0.5f), true},
        {"behind", box({0, 0, -5}, 0.5f), false},
        {"beyond far", box({0, 0, 11}, 0.5f), false},
        {"straddling far", box({0, 0, 10.2f}, 0.5f), true},
        {"before near", box({0, 0, 0.04f}, 0.05f), false},
        {"just above the top edge", box({0, 3.1f, 5}, 0.1f), false},
        {"poking in over the top edge", box({0, 3.1f, 5}, 0.2f), true},
        {"left, outside", box({-4.0f, 0, 5}, 0.5f), false},
        {"left, touching in", box({-3.2f, 0, 5}, 0.5f), true},
        {"around the camera", box({0, 0, 0}, 20.0f), true},
        {"a point inside", Bounds{{1, 1, 4}, {1, 1, 4}}, true},
    };
    for (const Row& r : rows) EXPECT_EQ(f.Intersects(r.b), r.visible) << r.name;
    EXPECT_TRUE(f.Contains({0, 0, 1}));
    EXPECT_FALSE(f.Contains({0, 0, -1}));
}
