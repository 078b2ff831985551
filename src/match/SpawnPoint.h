#pragma once
// A place on the board where a piece is laid: the marker's position and rotation, and its index
// among its siblings (the order the opening layout uses).
#include "platform/core/Math.h"

class Component;

struct SpawnPoint {
    Vec3 position;
    Quat rotation;
    int siblingIndex = 0;
    const Component* marker = nullptr;  // identifies the point for removal; never dereferenced
};
