#pragma once
// Names of the networked match's templates, as the lobby scene configures them on its manager and
// as every peer registers them for spawning.
namespace NetplayTemplates {
// The camera spawn system, spawned on the server when a match scene has loaded.
inline constexpr const char* kCameraSpawnSystem = "CameraSpawnSystem";
// A player's camera, spawned by the camera spawn system for each connection.
inline constexpr const char* kPlayerCamera = "PlayerCamera";
}  // namespace NetplayTemplates
