#pragma once
// Builds the board of a match scene: the playing surface with its four holes, the cushions tagged
// "Walls", the catches under the holes tagged "Holes", and the frame and markings that are drawn.
class App;
class GameObject;

namespace BoardBuilder {
GameObject* Build(App& app);
}
