#include "shot/SinDiskHandMove.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shot/SinDiskMove.h"

void SinDiskHandMove::OnEnable() {
    onHit_ = SinDiskMove::S(app()).OnHit.Subscribe([this] { DisableHandMove(); });
}

void SinDiskHandMove::Start() { SetSpeedForScreen(Input::Of(app()).ScreenHeight()); }
