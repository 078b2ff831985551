#pragma once
// The templates of the networked match's cameras: the spawn system and the player's camera,
// named as NetplayTemplates says.
class App;

namespace CameraSpawnTemplates {

void Register(App& app);

}  // namespace CameraSpawnTemplates
