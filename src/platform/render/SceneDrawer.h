#pragma once
// Describes the App's scene to the renderer each frame: the main camera, every drawn mesh renderer
// and every line renderer, as plain RenderFrame data. GPU copies of meshes are made the first time
// a mesh is drawn and released once no renderer holds the mesh any more.
#include <map>
#include <memory>

#include "platform/render/RenderFrame.h"

class App;
class Mesh;
class Renderer;

class SceneDrawer {
public:
    explicit SceneDrawer(Renderer& renderer) : renderer_(renderer) {}

    // False when there is no enabled camera (nothing to draw from).
    bool Build(App& app, RenderFrame& frame);
    std::size_t CachedMeshes() const { return meshes_.size(); }

private:
    MeshHandle Upload(const std::shared_ptr<const Mesh>& mesh);
    void ReleaseUnused();

    struct Cached {
        std::weak_ptr<const Mesh> mesh;
        MeshHandle handle;
    };
    Renderer& renderer_;
    std::map<const Mesh*, Cached> meshes_;
    int framesSinceSweep_ = 0;
};
