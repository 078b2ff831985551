#pragma once
// Builds the board of a match scene: the colliders of BoardColliders on child objects named and
// tagged as its parts say, and the frame and markings that are drawn.
class App;
class GameObject;

namespace BoardBuilder {
GameObject* Build(App& app);
}
