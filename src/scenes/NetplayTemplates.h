#pragma once
// Names of the networked match's templates, as the lobby scene configures them on its manager and
// as every peer registers them for spawning.
#include <string>

namespace NetplayTemplates {
// The camera spawn system, spawned on the server when a match scene has loaded.
inline constexpr const char* kCameraSpawnSystem = "CameraSpawnSystem";
// A player's camera, spawned by the camera spawn system for each connection.
inline constexpr const char* kPlayerCamera = "PlayerCamera";
// The turn's hand, spawned by the player spawn system; built with the networked shot controls.
inline constexpr const char* kPlayerHand = "PlayerHand";
// The turn's striker, spawned by the networked referee at the seat's striker point.
inline constexpr const char* kNetDisk = "NetDisk";
// A networked piece's template, by piece number: the number sits at the name's second and third
// characters, where the referee reads it back from the piece objects.
inline std::string PieceTemplate(int number) {
    const char* kind = number == 0 ? "Reda" : number < 10 ? "Black" : "White";
    return "P" + std::string(1, char('0' + number / 10)) + char('0' + number % 10) + kind;
}
}  // namespace NetplayTemplates
