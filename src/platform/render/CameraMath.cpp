#include "platform/render/CameraMath.h"

#include <cmath>

namespace {

struct CameraBasis {
    Vec3 position, right, up, forward;
};

CameraBasis BasisOf(const Mat4& cameraWorld) {
    return {{cameraWorld.m[3][0], cameraWorld.m[3][1], cameraWorld.m[3][2]},
            Vec3{cameraWorld.m[0][0], cameraWorld.m[0][1], cameraWorld.m[0][2]}.Normalized(),
            Vec3{cameraWorld.m[1][0], cameraWorld.m[1][1], cameraWorld.m[1][2]}.Normalized(),
            Vec3{cameraWorld.m[2][0], cameraWorld.m[2][1], cameraWorld.m[2][2]}.Normalized()};
}

float SafeAspect(Vec2 viewport) { return viewport.y > 0 ? viewport.x / viewport.y : 1.0f; }

}  // namespace

namespace CameraMath {

Mat4 View(const Mat4& cameraWorld) {
    // Scale is dropped so that view space is in world units whatever the camera object's scale.
    CameraBasis b = BasisOf(cameraWorld);
    Mat4 rigid;
    rigid.m[0][0] = b.right.x; rigid.m[0][1] = b.right.y; rigid.m[0][2] = b.right.z;
    rigid.m[1][0] = b.up.x; rigid.m[1][1] = b.up.y; rigid.m[1][2] = b.up.z;
    rigid.m[2][0] = b.forward.x; rigid.m[2][1] = b.forward.y; rigid.m[2][2] = b.forward.z;
    rigid.m[3][0] = b.position.x; rigid.m[3][1] = b.position.y; rigid.m[3][2] = b.position.z;
    return Mat4::Scaling({1, 1, -1}) * rigid.InverseAffine();
}

Mat4 Projection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    return Mat4::Perspective(fieldOfViewDegrees, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Mat4 ViewProjection(const Mat4& cameraWorld, float fieldOfViewDegrees, float aspect, float nearClip,
                    float farClip) {
    return Projection(fieldOfViewDegrees, aspect, nearClip, farClip) * View(cameraWorld);
}

Ray ScreenPointToRay(Vec2 screenPoint, Vec2 viewportSize, const Mat4& cameraWorld, float fieldOfViewDegrees,
                     float nearClip) {
    CameraBasis b = BasisOf(cameraWorld);
    float w = viewportSize.x > 0 ? viewportSize.x : 1.0f;
    float h = viewportSize.y > 0 ? viewportSize.y : 1.0f;
    float ndcX = 2.0f * screenPoint.x / w - 1.0f;
    float ndcY = 2.0f * screenPoint.y / h - 1.0f;
    float tanHalf = std::tan(fieldOfViewDegrees * kDeg2Rad * 0.5f);
    // Direction to the point on the plane one unit in front; scaled by near it lands on the near plane.
    Vec3 toPlane = b.forward + b.right * (ndcX * tanHalf * SafeAspect({w, h})) + b.up * (ndcY * tanHalf);
    return {b.position + toPlane * nearClip, toPlane.Normalized()};
}

Vec3 WorldToScreenPoint(Vec3 world, Vec2 viewportSize, const Mat4& cameraWorld, float fieldOfViewDegrees) {
    CameraBasis b = BasisOf(cameraWorld);
    Vec3 d = world - b.position;
    float depth = Dot(d, b.forward);
    float tanHalf = std::tan(fieldOfViewDegrees * kDeg2Rad * 0.5f);
    float safeDepth = std::fabs(depth) > 1e-9f ? depth : 1e-9f;
    float ndcX = Dot(d, b.right) / (safeDepth * tanHalf * SafeAspect(viewportSize));
    float ndcY = Dot(d, b.up) / (safeDepth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * viewportSize.x, (ndcY + 1.0f) * 0.5f * viewportSize.y, depth};
}

Bounds TransformBounds(const Bounds& local, const Mat4& model) {
    // Arvo's method: each output axis gathers the extreme contribution of every input axis,
    // equivalent to transforming all eight corners.
    Vec3 t{model.m[3][0], model.m[3][1], model.m[3][2]};
    Bounds out{t, t};
    const float lo[3] = {local.min.x, local.min.y, local.min.z};
    const float hi[3] = {local.max.x, local.max.y, local.max.z};
    float* omin[3] = {&out.min.x, &out.min.y, &out.min.z};
    float* omax[3] = {&out.max.x, &out.max.y, &out.max.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float a = model.m[col][row] * lo[col];
            float c = model.m[col][row] * hi[col];
            *omin[row] += std::fmin(a, c);
            *omax[row] += std::fmax(a, c);
        }
    return out;
}

Bounds Encapsulate(const Bounds& a, const Bounds& b) {
    return {{std::fmin(a.min.x, b.min.x), std::fmin(a.min.y, b.min.y), std::fmin(a.min.z, b.min.z)},
            {std::fmax(a.max.x, b.max.x), std::fmax(a.max.y, b.max.y), std::fmax(a.max.z, b.max.z)}};
}

Mat4 LookAtGl(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    if (std::fabs(Dot(f, up.Normalized())) > 0.999f) up = std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 s = Cross(f, up).Normalized();
    Vec3 u = Cross(s, f);
    Mat4 r;
    r.m[0][0] = s.x; r.m[1][0] = s.y; r.m[2][0] = s.z;
    r.m[0][1] = u.x; r.m[1][1] = u.y; r.m[2][1] = u.z;
    r.m[0][2] = -f.x; r.m[1][2] = -f.y; r.m[2][2] = -f.z;
    r.m[3][0] = -Dot(s, eye); r.m[3][1] = -Dot(u, eye); r.m[3][2] = Dot(f, eye);
    return r;
}

Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
    Mat4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (farClip - nearClip);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

}  // namespace CameraMath
