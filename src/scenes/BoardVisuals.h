#pragma once
// What the player sees of the board: the painted playing surface, the holes' dark throats, the
// cushions and the wooden frame.
class App;
class GameObject;

namespace BoardVisuals {

// Texture names the renderer resolves (painted by BoardArt when the window opens).
inline constexpr const char* kBoardTopTexture = "board_top";
inline constexpr const char* kFrameTexture = "frame_wood";

// Side of the painted board top for a window that tall: the board fills about two thirds of the
// window's height, so 1024 texels still give more than one per pixel up to a 1200 px tall window;
// taller windows get 2048.
int BoardTopTextureSize(int screenHeight);

void Dress(App& app, GameObject& board);

}  // namespace BoardVisuals
