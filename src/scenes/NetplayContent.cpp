#include "scenes/NetplayContent.h"
#include "scenes/NetplayTemplates.h"

#include <string>

#include "frontend/MenuStyle.h"
#include "match/LeaveConfirm.h"
#include "match/MatchBackKey.h"
#include "match/MatchPause.h"
#include "match/WaitingLine.h"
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
#include "platform/ui/UiImage.h"
#include "platform/ui/Button.h"
#include "scenes/GameScreenTemplate.h"
#include "scenes/MatchScreenParts.h"
#include "scenes/RoomPlayerTemplate.h"
#include "scenes/SceneNames.h"

namespace {

using namespace MenuStyle;
using namespace MenuWidgets;
using namespace MatchScreenParts;

// Over the match's own screen (20), under the hosting screen (50).
constexpr int kGameCanvasSortOrder = 25;
constexpr Vec2 kFourSeatPanel{280, 70};
// Where the chat window sits: under the top-left seat's panel.
constexpr float kChatButton = 64;

// The seats' panels, one per connection number (the seats follow the connection numbers). Two
// seats share the top strip as in single-player; four go to the screen's corners, clockwise
// from the top-left, the settings button keeping the top-right corner to itself.
void SeatPanels(GameObject* area, GamePlayerCore* player, int seats) {
    const Vec2 size = seats == 2 ? kSeatPanel : kFourSeatPanel;
    const Vec2 half = size * 0.5f;
    const float right = kEdge + kSettingsButton + kEdge + half.x;
    const Vec2 corners[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 offsets[] = {{kEdge + half.x, -(kEdge + half.y)},
                            {-right, -(kEdge + half.y)},
                            {-(kEdge + half.x), kEdge + half.y},
                            {kEdge + half.x, kEdge + half.y}};
    for (int seat = 0; seat < seats; ++seat) {
        // Even seats play white, odd ones black.
        const bool white = seat % 2 == 0;
        SeatPanel p = PlayerPanel(area, "Panel_Player" + std::to_string(seat), corners[seat], offsets[seat],
                                  white ? kBoardLine : kWoodLight, white ? kWhitePiece : kBlackPiece, size);
        p.name->text = GamePlayerCore::kLoading;
        player->playerNameTexts.emplace_back(p.name);
        player->players.emplace_back(p.panel);
        player->scoreTexts.emplace_back(p.score);
        // Four seats: which two boxes play together, and which of them is the local partner.
        if (seats == 4) player->sideTags.emplace_back(SideTag(p.panel, white));
    }
}

// Stands where the host plugin's chat button is drawn over the game: its size and its offsets
// from the top-left corner are what the chat window is placed by.
RectTransform* ChatButtonPlaceholder(GameObject* area, float top) {
    GameObject* chat = Node(area, "Image_ChatButton");
    auto* rect = chat->GetComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->pivot = {0, 1};
    rect->sizeDelta = {kChatButton, kChatButton};
    rect->anchoredPosition = {kEdge, -top};
    return rect;
}

// The player-left card: its button leaves; on the host a second one lets the computer take the
// empty seat, and the match goes on.
GameObject* PlayerLeftCard(GameObject* parent, GamePlayerCore* player) {
    GameObject* holder = Hidden(Node(parent, "Panel_PlayerLeft"));
    GameObject* card = PlacedCard(holder, "Card", {560, 400}, {0, -20});
    Line(card, "Header", "A player left", 22, kMuted, {0.5f, 1}, {460, 30}, {0, -48}, true);
    player->playerLeftText = Line(card, "Text_PlayerLeft", GamePlayerCore::kSomeoneLeft, 40, kInk, {0.5f, 1},
                                  {500, 60}, {0, -110}, true);
    Button* yes = PlacedButton(card, "BTN_Yes", "BACK TO MENU", {0.5f, 0}, {320, 76}, {0, 50}, kGreen, kCream,
                               kDialogButtonFont);
    OnClick(yes, player, &GamePlayerCore::Yes);
    Button* computer = PlacedButton(card, "BTN_Computer", "CONTINUE WITH THE COMPUTER", {0.5f, 0}, {460, 76},
                                    {0, 146}, kWood, kCream, kDialogButtonFont);
    computer->gameObject().SetActive(false);
    OnClick(computer, player, &GamePlayerCore::ContinueWithComputer);
    player->continueButton = computer;
    // Where the host has the button, the others read that the match may yet go on.
    Text* hint = Line(card, "Text_ComputerHint", GamePlayerCore::kHostMayContinue, 24, kMuted, {0.5f, 0}, {500, 40},
                      {0, 166}, true);
    hint->gameObject().SetActive(false);
    player->computerHint = &hint->gameObject();
    return holder;
}

// The line while a player's seat waits for it: over the board, under the dialogs. Shown, it holds
// the match still.
WaitingLine* WaitingBanner(GameObject* area) {
    GameObject* panel = Hidden(Placed(area, "Panel_Waiting", {0.5f, 0.5f}, {620, 86}, {0, 0}));
    AddImage(panel, kBrassDark, 18);
    UiImage* face = Fill(panel, "Face", kCream, 15, 3);
    auto* line = panel->AddComponent<WaitingLine>();
    line->text = Label(&face->gameObject(), "Text_Waiting", "", 24, kInk, TextAnchor::MiddleCenter, true);
    panel->AddComponent<MatchPause>();
    return line;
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
    SeatPanels(area, player, seats);
    const float seatHeight = (seats == 2 ? kSeatPanel : kFourSeatPanel).y;
    player->chatButton = ChatButtonPlaceholder(area, kEdge + seatHeight + kEdge);
    player->foulStrikeText = FoulNotice(area);
    // Under the dialogs, which dim it with the rest of the match.
    GameScreenTemplate::Notice notice = GameScreenTemplate::NoticeCard(area);
    player->noticePanel = notice.panel;
    player->noticeText = notice.text;

    player->waitingLine = WaitingBanner(area);

    Button* open = SettingsButton(area);
    SettingsControls settings = SettingsPanel(area, open);
    OnClick(open, player, &GamePlayerCore::Settings);
    OnClick(settings.close, player, &GamePlayerCore::Settings);
    OnClick(settings.leave, player, &GamePlayerCore::Settings);

    GameObject* dialogs = ModalPanel(area, "Panel_Dialoge");
    GameObject* end = Hidden(Node(dialogs, "Panel_GameEnd"));
    EndCard card = EndOfMatchCard(end);
    card.medal->SetActive(true);
    card.score->gameObject().SetActive(false);
    OnClick(card.yes, player, &GamePlayerCore::Yes);
    // The room's next match, once every player still in it has chosen it.
    player->playAgainButton = PlayAgainButton(card);
    OnClick(player->playAgainButton.Get(), player, &GamePlayerCore::PlayAgain);
    player->playAgainText = EndCardNote(card);
    player->dialogePanel = dialogs;
    player->gameEndImage = end;
    player->gameEndWinner = card.winner;
    // Hidden until the end writes it: a player never seated has no side to count from.
    player->gameEndScore = card.score;
    player->playerLeftImage = PlayerLeftCard(dialogs, player);

    // The match ends for everyone when one player goes: LEAVE MATCH and the window's close ask first.
    Handle<GamePlayerCore> leaving = player;
    auto [question, confirm] = AskBeforeLeaving(area, root, settings, dialogs, "It ends for everyone.", [leaving] {
        if (GamePlayerCore* p = leaving.Get()) p->Yes();
    });
    confirm->asking = [leaving](bool up) {
        if (GamePlayerCore* p = leaving.Get()) p->DialogShown(up);
    };
    player->settingsButton = open;
    OnClick(question.stay, player, &GamePlayerCore::Settings);
    OnClick(question.stay, confirm, &LeaveConfirm::Stay);
    OnClick(question.leave, player, &GamePlayerCore::Settings);
    OnClick(question.leave, confirm, &LeaveConfirm::Leave);

    // Escape opens and closes the settings as in single-player; the match does not wait online.
    auto* back = root->AddComponent<MatchBackKey>();
    back->settingsPanel = settings.panel;
    back->openButton = open;
    back->closeButton = settings.close;
    back->endDialog = dialogs;
    back->leaveQuestion = question.panel;
    back->stayButton = question.stay;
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
    GameObject* root = app.CreateObject("NetworkManegerLobby");
    // The hosting screen finds the lobby's manager again by this tag when the lobby comes back.
    root->tag = "NetworkManeger";
    auto* m = root->AddComponent<NetworkManegerLobby>();
    m->menuScene = SceneNames::kLobby;
    // Every way out of a room ends on the menu, wherever the peer was.
    m->offlineScene = SceneNames::kLobby;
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
