#include "scenes/NetRefereeTemplates.h"

#include "model/MatchModel.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/PlayerSpawSystem.h"
#include "netplay/SeatComputer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "scenes/BoardLayout.h"
#include "scenes/NetHandTemplate.h"
#include "scenes/NetMatchLinks.h"
#include "scenes/PieceTemplates.h"
#include "scenes/NetplayContent.h"
#include "scenes/NetplayTemplates.h"

namespace {

GameObject* SpawnSystem(App& app) {
    GameObject* root = app.CreateObject(NetplayContent::kPlayerSpawnSystem);
    root->AddComponent<NetworkIdentity>();
    root->AddComponent<PlayerSpawSystem>()->playerPrefabs = NetplayTemplates::kPlayerHand;
    return root;
}

template <class Referee>
GameObject* RefereeObject(App& app, const char* name) {
    GameObject* root = app.CreateObject(name);
    root->AddComponent<NetworkIdentity>();
    auto* referee = root->AddComponent<Referee>();
    referee->diskPrefab = NetplayTemplates::kNetDisk;
    for (int k = 0; k < kPieceNumberCount; ++k) referee->pieces.push_back(NetplayTemplates::PieceTemplate(k));
    root->AddComponent<NetMatchLinks>()->referee = referee;
    // Idle until the host hands it the seat of a player who left. The hit point lies the two
    // radii from the target, as for the single-player computer.
    root->AddComponent<SeatComputer>()->pieceRadius = BoardLayout::kPieceRadius + BoardLayout::kStrikerRadius;
    return root;
}

}  // namespace

void NetRefereeTemplates::Register(App& app) {
    NetHandTemplate::Register(app);
    PieceTemplates::RegisterNetworked(app);
    Templates& t = app.TemplatesRegistry();
    t.Register(NetplayContent::kPlayerSpawnSystem, SpawnSystem);
    t.Register(NetplayContent::kGame2PManeger, [](App& a) { return RefereeObject<Game2PManeger>(a, NetplayContent::kGame2PManeger); });
    t.Register(NetplayContent::kGame4Maneger, [](App& a) { return RefereeObject<Game4Maneger>(a, NetplayContent::kGame4Maneger); });
}
