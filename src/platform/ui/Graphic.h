#pragma once
// Something a canvas draws in its object's rectangle: the base of Image and Text.
//
// A graphic with raycastTarget set stops the finger: the topmost such graphic under a finger
// decides which control receives it, even when it is fully transparent (invisible hit areas).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Gives the object a RectTransform when it has none. Subclasses that override Awake call this.
    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
};
