#pragma once
// Marks where a player's camera stands in a match scene. It puts itself on the camera spawn
// system's point list as the scene wakes and takes itself off when the scene goes; its place
// among its siblings is the connection number it serves.
#include "platform/core/Component.h"

class CameraSpawnPoint : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
