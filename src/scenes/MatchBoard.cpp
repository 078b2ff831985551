#include "scenes/MatchBoard.h"

#include "platform/core/App.h"
#include "scenes/BoardBuilder.h"
#include "scenes/BoardLayout.h"

namespace MatchBoard {

using namespace BoardLayout;

GameObject* Child(App& app, GameObject* parent, const std::string& name) {
    GameObject* o = app.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
}

GameObject* Build(App& app, const DecorateMarker& decorate) {
    BoardBuilder::Build(app);
    GameObject* root = Child(app, nullptr, "SpawnPoints");
    GameObject* queen = Child(app, root, "RedaPoint");
    queen->transform().SetLocalPosition({0, kPieceHeight * 0.5f, 0});
    // The queen stands upright at a pitch of 270 degrees.
    queen->transform().SetLocalEulerAngles({270, 0, 0});
    if (decorate) decorate(*queen, PieceSpot::Queen);
    int whites = 0, blacks = 0;
    for (const Spot& s : OpeningRings()) {
        GameObject* m = Child(app, root, s.white ? "WhitePoint_" + std::to_string(whites++)
                                                 : "BlackPoint_" + std::to_string(blacks++));
        m->transform().SetLocalPosition(s.position);
        if (decorate) decorate(*m, s.white ? PieceSpot::White : PieceSpot::Black);
    }
    return root;
}

}  // namespace MatchBoard
