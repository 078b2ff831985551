#pragma once
// Camera conventions shared by the renderer, visibility tests and touch picking.
//
// A camera looks down its local +z axis with +x to its right on screen and y up (the world is
// left-handed as the game's scenes are described). OpenGL wants a right-handed eye space looking
// down -z, so the view matrix mirrors z: view = flipZ * inverse(cameraWorld). The mirror reverses
// triangle winding, which is why the renderer culls with clockwise front faces in camera passes.
//
// Screen points are in pixels with the origin at the bottom-left corner and y up.
#include "platform/core/Math.h"

namespace CameraMath {

// flipZ * inverse(cameraWorld). The camera matrix may carry a uniform or positive scale.
Mat4 View(const Mat4& cameraWorld);

// OpenGL clip space (z in -w..w); vertical field of view in degrees.
Mat4 Projection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

Mat4 ViewProjection(const Mat4& cameraWorld, float fieldOfViewDegrees, float aspect, float nearClip,
                    float farClip);

// A ray from the near plane through `screenPoint`, direction unit length, both in world space.
Ray ScreenPointToRay(Vec2 screenPoint, Vec2 viewportSize, const Mat4& cameraWorld, float fieldOfViewDegrees,
                     float nearClip);

// Pixel position (x, y) of a world point and its depth along the camera's forward axis (z, world
// units; negative behind the camera). Inverse of ScreenPointToRay for points in front.
Vec3 WorldToScreenPoint(Vec3 world, Vec2 viewportSize, const Mat4& cameraWorld, float fieldOfViewDegrees);

// The axis-aligned box around `local` after `model` (the eight corners transformed).
Bounds TransformBounds(const Bounds& local, const Mat4& model);

// Smallest box holding both.
Bounds Encapsulate(const Bounds& a, const Bounds& b);

// A right-handed OpenGL view from `eye` towards `target` (used for light passes, which are not mirrored).
Mat4 LookAtGl(Vec3 eye, Vec3 target, Vec3 up);

// Orthographic OpenGL projection of the eye-space box [l, r] x [b, t] x [-n, -f].
Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

}  // namespace CameraMath
