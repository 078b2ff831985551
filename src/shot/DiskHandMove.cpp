#include "shot/DiskHandMove.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "shot/DiskMove.h"

void DiskHandMove::OnEnable() {
    spawnRotation = transform().localEulerAngles();
    onHit_ = DiskMove::S(app()).OnHit.Subscribe([this] { DisableHandMove(); });
}

void DiskHandMove::Start() { SetSpeedForScreen(Input::Of(app()).ScreenHeight()); }
