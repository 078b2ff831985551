#pragma once
// A text label laid out inside its rectangle.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

class Text : public Graphic {
public:
    // Labels do not catch the finger by default: a label that overflows its button must not
    // steal presses from what lies behind it.
    Text() {
        raycastTarget = false;
        color = Color(0.196f, 0.196f, 0.196f, 1);
    }

    std::string text;
    float fontSize = 14;  // line height in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Breaks lines at blanks to fit the width; lines never clip vertically.
    bool wrap = true;
};
