#pragma once
// What a UI control is told about the finger that presses, drags or lifts on it.
#include "platform/core/Math.h"

class GameObject;

struct PointerEventData {
    int fingerId = 0;
    Vec2 position;        // pixels, origin bottom-left, y up
    Vec2 delta;           // pixels moved since the last frame
    Vec2 pressPosition;   // where the finger went down
    GameObject* pointerPress = nullptr;  // the object that received the press; valid during the call
};
