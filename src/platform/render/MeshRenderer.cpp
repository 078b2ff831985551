#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) {
        Vec3 p = transform().position();
        return {p, p};
    }
    return CameraMath::TransformBounds(mesh->LocalBounds(), transform().localToWorldMatrix());
}

bool MeshRenderer::isVisible() const {
    Bounds b = WorldBounds();
    for (Camera* c : Camera::AllEnabled(app()))
        if (c->Sees(b)) return true;
    return false;
}
