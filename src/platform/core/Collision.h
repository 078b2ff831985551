#pragma once
// What a component learns about a contact: the other object, its collider's tag and how fast
// the two bodies met.
#include <string>

#include "platform/core/Math.h"

class GameObject;

struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    std::string tag;                   // the other collider's tag
    Vec3 relativeVelocity{};           // this body's velocity minus the other's, at the contact
    Vec3 point{};                      // a contact point in world space
};
