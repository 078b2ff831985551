#pragma once
// What the player sees of the board: the painted playing surface, the holes' dark throats, the
// cushions and the wooden frame.
class App;
class GameObject;

namespace BoardVisuals {

// Texture names the renderer resolves (painted by BoardArt when the window opens).
inline constexpr const char* kBoardTopTexture = "board_top";
inline constexpr const char* kFrameTexture = "frame_wood";

// Side of the painted board top for a window that tall. The board's near edge spans about 0.85 of
// the window's height: up to 1300 px 1024 texels still give about one per pixel there (side by side
// at 720 and 1080 px the pictures cannot be told apart from 2048's, and they take 17 MB less);
// taller windows get 2048 for the thin lines.
int BoardTopTextureSize(int screenHeight);
// Side of the painted frame for a window that tall. The frame's near outer edge spans about 1.1 of
// the window's height: up to 720 px 512 texels keep the wood's look (its finest grain a little
// softer side by side with 1024's) for 4 MB less; taller windows get 1024. Powers of two only:
// llvmpipe builds the mipmaps of a 768 picture ten times slower, 40 ms of the start.
int FrameTextureSize(int screenHeight);

void Dress(App& app, GameObject& board);

}  // namespace BoardVisuals
