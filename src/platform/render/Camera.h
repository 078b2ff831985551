#pragma once
// A camera component: vertical field of view in degrees, clip planes, and the view volume the
// game's visibility tests use. Looks down its object's +z axis.
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.01f;
    float farClipPlane = 50.0f;
    Color backgroundColor{0.09f, 0.07f, 0.06f, 1};
    // Lower draws first; the highest-depth enabled camera is drawn last (on top).
    int depth = 0;

    void OnEnable() override;
    void OnDisable() override;

    float Aspect() const;
    Mat4 ViewProjection() const;
    // A ray through a pixel of the screen (origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Whether any part of the box lies inside this camera's view volume.
    bool Sees(const Bounds& worldBounds) const;

    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> AllEnabled(App& app);
    // The enabled camera drawn last, or nullptr.
    static Camera* Main(App& app);

private:
    struct Statics {
        std::vector<Handle<Camera>> enabled;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }
};
