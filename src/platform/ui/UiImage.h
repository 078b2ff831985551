#pragma once
// A filled rectangle in its colour: a panel, a bar, a marker; with a texture when one is named.
// (UiImage, as Image is the renderer's picture in memory.)
#include <string>

#include "platform/ui/Graphic.h"

class UiImage : public Graphic {
public:
    // Name of a texture the window knows; empty (or unknown to it) draws the colour alone.
    std::string sprite;
    // Rounded corners, in canvas units; 0 draws a sharp rectangle.
    float cornerRadius = 0;
};
