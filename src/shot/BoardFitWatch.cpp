#include "shot/BoardFitWatch.h"

#include "platform/core/GameObject.h"
#include "shot/CamAdjust.h"
#include "shot/SingleCam.h"

void BoardFitWatch::OnEnable() {
    fitted_ = SingleCam::S(app()).OnSpawnPlayer.Subscribe([this](int) { Watch(); });
}

void BoardFitWatch::Watch() {
    if (watching_) return;
    watching_ = true;
    for (auto& h : corners)
        if (GameObject* c = h.Get(); c && !c->GetComponent<CamAdjust>()) c->AddComponent<CamAdjust>();
}
