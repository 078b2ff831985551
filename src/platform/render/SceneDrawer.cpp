#include "platform/render/SceneDrawer.h"

#include "platform/core/App.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"

MeshHandle SceneDrawer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.mesh.expired()) return it->second.handle;
    if (it != meshes_.end()) renderer_.RemoveMesh(it->second.handle);  // an address reused by a new mesh
    MeshHandle h = renderer_.AddMesh(*mesh);
    meshes_[mesh.get()] = {mesh, h};
    return h;
}

void SceneDrawer::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            renderer_.RemoveMesh(it->second.handle);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SceneDrawer::Build(App& app, RenderFrame& frame) {
    frame.items.clear();
    frame.lines.clear();
    Camera* cam = Camera::Main(app);
    if (!cam) return false;
    frame.camera.world = cam->transform().localToWorldMatrix();
    frame.camera.fieldOfView = cam->fieldOfView;
    frame.camera.nearClip = cam->nearClipPlane;
    frame.camera.farClip = cam->farClipPlane;
    frame.camera.aspect = 0;
    frame.clearColor = cam->backgroundColor;

    auto& textures = TextureLibrary::Of(app);
    for (MeshRenderer* r : app.FindObjectsOfType<MeshRenderer>()) {
        if (!r->draw || !r->mesh || !r->isActiveAndEnabled() || r->mesh->Empty()) continue;
        DrawItem item;
        item.mesh = Upload(r->mesh);
        item.model = r->transform().localToWorldMatrix();
        item.material.baseColor = r->look.color;
        item.material.texture = textures.Resolve(r->look.texture, renderer_);
        item.material.roughness = r->look.roughness;
        item.material.specular = r->look.specular;
        item.material.emissive = r->look.emissive;
        item.castsShadow = r->castShadows;
        frame.items.push_back(item);
    }
    for (LineRenderer* l : app.FindObjectsOfType<LineRenderer>()) {
        if (!l->isActiveAndEnabled() || l->positionCount() < 2) continue;
        frame.lines.push_back({l->Points(), l->color, l->width});
    }
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
    return true;
}
