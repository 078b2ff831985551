#include "scenes/NetplayContent.h"
#include "scenes/NetplayTemplates.h"

#include <string>

#include "frontend/MenuStyle.h"
#include "model/MatchModel.h"
#include "frontend/MenuWidgets.h"
#include "netplay/ChatManager.h"
#include "netplay/Game2Player.h"
#include "netplay/Game4player.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/RoomPlayerTemplate.h"
#include "scenes/SceneNames.h"

namespace {

using namespace MenuStyle;
using namespace MenuWidgets;

constexpr float kRound = 1000;
// Over the match's own screen (20), under the hosting screen (50).
constexpr int kGameCanvasSortOrder = 25;

// Seat plates around the screen's edges, in seat order: the near side first, then clockwise.
constexpr Vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr Vec2 kTwoSeatCorners[] = {{0, 0}, {1, 1}};

void SeatPlate(GameObject* area, GamePlayerCore* player, int seat, Vec2 corner) {
    const Vec2 inward{corner.x == 0 ? 178.0f : -178.0f, corner.y == 0 ? 44.0f : -44.0f};
    GameObject* plate = Placed(area, "Panel_Seat_" + std::to_string(seat), corner, {340, 68}, inward);
    AddImage(plate, Color::White(), 16);
    Fill(plate, "Face", kCream, 13, 4);
    Text* name = Line(plate, "Text_Name", GamePlayerCore::kLoading, 26, kInk, {0.5f, 0.5f}, {300, 50}, {0, 0}, true);
    GameObject* queen = Placed(plate, GameScreenCore::kQueenMarker, {1, 0.5f}, {30, 30}, {-28, 0});
    AddImage(queen, kQueen, kRound);
    Hidden(queen);
    player->playerNameTexts.emplace_back(name);
    player->players.emplace_back(plate);
}

template <class Player>
GameObject* BuildGamePlayer(App& app, const char* templateName, int seats) {
    GameObject* root = app.CreateObject(templateName);
    root->AddComponent<NetworkIdentity>()->templateName = templateName;
    auto* player = root->AddComponent<Player>();
    Canvas* canvas = MakeCanvas(app, "Canvas", kGameCanvasSortOrder, root);
    GameObject* ui = Hidden(Node(&canvas->gameObject(), "Panel_Game"));
    GameObject* area = Node(ui, "Panel_SafeArea");
    player->gameUI = ui;
    player->canvas = canvas;
    player->panelSafeArea = area->GetComponent<RectTransform>();
    for (int seat = 0; seat < seats; ++seat)
        SeatPlate(area, player, seat, seats == 2 ? kTwoSeatCorners[seat] : kCorners[seat]);
    return root;
}

GameObject* BuildChatRelay(App& app) {
    GameObject* root = app.CreateObject(NetplayContent::kChatManager);
    root->AddComponent<NetworkIdentity>()->templateName = NetplayContent::kChatManager;
    root->AddComponent<ChatManager>();
    return root;
}

}  // namespace

void NetplayContent::RegisterTemplates(App& app) {
    RoomPlayerTemplate::Register(app);
    Templates& t = app.TemplatesRegistry();
    t.Register(kGame2Player, [](App& a) { return BuildGamePlayer<Game2Player>(a, kGame2Player, 2); });
    t.Register(kGame4player, [](App& a) { return BuildGamePlayer<Game4player>(a, kGame4player, 4); });
    t.Register(kChatManager, BuildChatRelay);
}

NetworkManegerLobby* NetplayContent::BuildLobbyManager(App& app) {
    auto* m = app.CreateObject("NetworkManegerLobby")->AddComponent<NetworkManegerLobby>();
    m->menuScene = SceneNames::kLobby;
    m->room2PlayerPrefab = RoomPlayerTemplate::kRoom2PlayerLobby;
    m->room4PlayerPrefab = RoomPlayerTemplate::kRoom4playerLobby;
    m->game2PlayerPrefabs = kGame2Player;
    m->game4PlayerPrefabs = kGame4player;
    m->playerSpawnSystem = kPlayerSpawnSystem;
    m->cameraSpawnSystem = NetplayTemplates::kCameraSpawnSystem;
    m->game2pManager = kGame2PManeger;
    m->chatManegerPrefab = kChatManager;
    m->game4pManager = kGame4Maneger;
    m->spawnablePrefabs = {RoomPlayerTemplate::kRoom2PlayerLobby, RoomPlayerTemplate::kRoom4playerLobby,
                           kGame2Player, kGame4player, kChatManager, kPlayerSpawnSystem, NetplayTemplates::kCameraSpawnSystem,
                           NetplayTemplates::kPlayerCamera,
                           kGame2PManeger, kGame4Maneger, NetplayTemplates::kPlayerHand, NetplayTemplates::kNetDisk};
    for (int k = 0; k < kPieceNumberCount; ++k) m->spawnablePrefabs.push_back(NetplayTemplates::PieceTemplate(k));
    return m;
}
