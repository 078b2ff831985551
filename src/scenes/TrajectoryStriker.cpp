#include "scenes/TrajectoryStriker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shot/DiskMove.h"
#include "shot/ShowTrajectory.h"

void TrajectoryStriker::Update() {
    ShowTrajectory* preview = trajectory.Get();
    if (!preview) return;
    if (GameObject* current = preview->disk.Get(); current && current->transform().parent() == &transform()) return;
    preview->disk = nullptr;
    for (Transform* child : transform().children())
        if (child->gameObject().GetComponent<DiskMove>()) {
            preview->disk = &child->gameObject();
            return;
        }
}
