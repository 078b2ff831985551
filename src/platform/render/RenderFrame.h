#pragma once
// Everything the renderer needs to draw one frame, as plain values: the caller (the scene's
// camera and renderer components) fills this in each frame; nothing here refers to game objects.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

// Ids handed out by the renderer; never reused, so a stale one is recognised and skipped.
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

struct RenderCamera {
    Mat4 world;                  // the camera object's world matrix; it looks down its +z
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClip = 0.01f;
    float farClip = 50.0f;
    float aspect = 0.0f;         // width / height; 0 takes the viewport's
};

struct DirectionalLight {
    Vec3 direction{0.5f, -0.85f, -0.55f};  // the way the light travels (need not be unit length)
    Color color{1.0f, 0.96f, 0.9f};
    float intensity = 1.5f;
    Color ambientSky{0.40f, 0.41f, 0.46f};     // ambient from above, blended to ground by the normal
    Color ambientGround{0.22f, 0.18f, 0.14f};
    bool shadows = true;
    // World box of the casters the shadow map covers; empty (min == max) fits it to every item that
    // casts a shadow.
    Bounds shadowBounds;
};

struct Material {
    Color baseColor = Color::White();  // sRGB; alpha < 1 draws blended after opaque items
    TextureHandle texture;             // multiplies the base colour
    float roughness = 0.5f;            // 0 mirror-sharp highlight .. 1 none to speak of
    float specular = 0.3f;             // highlight strength
    Color emissive = Color::Black();   // added unlit, sRGB
    float alphaCutoff = 0.0f;          // fragments with alpha below this are cut away (holes, notches)
    bool doubleSided = false;          // draw back faces too (open shells seen from both sides)
};

struct DrawItem {
    MeshHandle mesh;
    Mat4 model;
    Material material;
    bool castsShadow = true;
};

// A ribbon through `points` that always faces the camera; `width` in world units. Drawn unlit and
// blended over the scene (the aiming line).
struct LineStrip {
    std::vector<Vec3> points;
    Color color = Color::White();
    float width = 0.004f;
};

struct RenderFrame {
    RenderCamera camera;
    DirectionalLight light;
    std::vector<DrawItem> items;
    std::vector<LineStrip> lines;
    Color clearColor{0.08f, 0.07f, 0.07f};
};

struct RenderStats {
    int itemsDrawn = 0;
    int itemsCulled = 0;
    int shadowCasters = 0;
    std::int64_t triangles = 0;
    // The share of the window the scene was shaded in: 1 for a whole redraw, less when only what
    // changed was, 0 for a frame copied from the picture kept.
    float shadedShare = 0;
};
