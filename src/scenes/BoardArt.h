#pragma once
// The painted pictures of the board: the playing surface with its markings, the frame's wood and
// the pieces' turned tops. Painted once when the window opens; the same input always gives the
// same picture. Stateless.
#include "platform/render/Image.h"

class BoardArt {
public:
    // The playing surface over [-kHalfSize, kHalfSize]^2 (u along +x, v along +z, image row 0 at
    // z = -kHalfSize): light maple with fine grain, dark hole rims, the baselines with their red end
    // circles on all four sides, the centre circle with its rose and queen spot, and the corner
    // arrows with their arcs.
    static Image PaintBoardTop(int size = 2048);

    // Frame wood over [-(kHalfSize + kFrameWidth), kHalfSize + kFrameWidth]^2 as MeshBuilder::Frame maps
    // it: dark polished wood whose grain runs along each side, mitred at the corners. Full colour,
    // meant for a white base colour.
    static Image PaintFrame(int size = 1024);

    // A piece's top as MeshBuilder::BevelledCylinder maps it (the disc over the whole square): near
    // white with turned grooves, to be tinted by the piece's colour.
    static Image PaintPieceTop(int size = 256);

    // The striker's top: ivory with a red and blue rose; drawn in full colour.
    static Image PaintStrikerTop(int size = 256);
};
