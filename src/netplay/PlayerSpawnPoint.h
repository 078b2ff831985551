#pragma once
// Marks where a seat's hand is brought in. It puts itself on the player spawn system's point list
// as the scene wakes and takes itself off when the scene goes; its place among its siblings is the
// seat (and connection number) it serves.
#include "platform/core/Component.h"

class PlayerSpawnPoint : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
