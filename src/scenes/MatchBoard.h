#pragma once
// What every match scene shares: the real-size board and the nineteen markers of the opening
// layout (the queen at the centre, then the two rings in the order the referees count them), under
// one "SpawnPoints" object. Each scene decides what a marker does: the single-player one registers
// them with its board set-up, the networked ones leave them plain for now.
#include <functional>
#include <string>

class App;
class GameObject;

namespace MatchBoard {

enum class PieceSpot { Queen, White, Black };

using DecorateMarker = std::function<void(GameObject& marker, PieceSpot spot)>;

// Builds the board and the markers; returns the markers' parent.
GameObject* Build(App& app, const DecorateMarker& decorate = {});

// The child `name` of `parent` (a root object when `parent` is null), at the parent's origin.
GameObject* Child(App& app, GameObject* parent, const std::string& name);

}  // namespace MatchBoard
