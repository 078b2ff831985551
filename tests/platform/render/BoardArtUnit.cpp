// The board's painter is scene content (built into the game library); this test program links only
// the renderer, so the painter is compiled in here to draw the real board without the whole game.
#include "scenes/BoardArt.cpp"
