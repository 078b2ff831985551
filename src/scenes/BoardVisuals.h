#pragma once
// What the player sees of the board: the painted playing surface, the holes' dark throats, the
// cushions and the wooden frame.
class App;
class GameObject;

namespace BoardVisuals {

// Texture names the renderer resolves (painted by BoardArt when the window opens).
inline constexpr const char* kBoardTopTexture = "board_top";
inline constexpr const char* kFrameTexture = "frame_wood";

void Dress(App& app, GameObject& board);

}  // namespace BoardVisuals
