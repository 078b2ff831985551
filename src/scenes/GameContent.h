#pragma once
// Everything a scene editor would hold for this game: its scenes, templates and painted textures,
// registered with one App.
class App;

namespace GameContent {

void RegisterAll(App& app);

}  // namespace GameContent
