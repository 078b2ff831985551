#pragma once
// Draws a mesh at its object's transform. Bounds and visibility are computed from the CPU mesh,
// so headless runs answer "is it in view" exactly as windowed ones do.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

struct SurfaceLook {
    Color color{1, 1, 1, 1};
    std::string texture;  // a texture the scene registered by name; empty for plain colour
    float specular = 0.3f;
    float roughness = 0.5f;
    Color emissive{0, 0, 0, 0};
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    SurfaceLook look;
    bool castShadows = true;
    // False for renderers that only exist to be seen or not (a camera's fitting target).
    bool draw = true;

    // The mesh's box in world space (a point at the object's position without a mesh).
    Bounds WorldBounds() const;
    // Inside the view volume of any enabled camera.
    bool isVisible() const;
};
