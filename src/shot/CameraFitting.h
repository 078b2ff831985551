#pragma once
// The board must fit screens of any shape, so a match camera widens its vertical field of view a
// little every frame until a target renderer (placed so that it enters the view once the whole
// board is in view) becomes visible. Shared by the single-player and networked cameras.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace CameraFitting {

// The first renderer on the camera's object or under it, or nullptr.
MeshRenderer* FindTarget(Component& owner);

// First step at once, then one step per frame: when `target` is visible, call `onVisible` and end;
// otherwise widen `fov` by `step` degrees and apply it to `cam`.
Routine Fit(Handle<Camera> cam, Handle<MeshRenderer> target, float* fov, float step, std::function<void()> onVisible);

}  // namespace CameraFitting
