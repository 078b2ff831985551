#pragma once
// A filled rectangle in its colour: a panel, a bar, a marker; with a texture when one is named.
#include <string>

#include "platform/ui/Graphic.h"

class Image : public Graphic {
public:
    // Name of a texture the window knows; empty (or unknown to it) draws the colour alone.
    std::string sprite;
    // Rounded corners, in canvas units; 0 draws a sharp rectangle.
    float cornerRadius = 0;
};
