#include "scenes/GameScreenTemplate.h"

#include <string>

#include "frontend/AudioManeger.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuStyle.h"
#include "frontend/MenuWidgets.h"
#include "frontend/TallLayout.h"
#include "match/MatchBackKey.h"
#include "match/MatchPause.h"
#include "match/SingGamePlayer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "scenes/MatchScreenParts.h"
#include "scenes/SceneNames.h"

using namespace MenuStyle;
using namespace MenuWidgets;
using namespace MatchScreenParts;

// What the last strike did and whose turn it is: a cream card just under the top strip, over
// the board's far frame, clear of the human's baseline and controls.
GameScreenTemplate::Notice GameScreenTemplate::NoticeCard(GameObject* area) {
    GameObject* panel = Hidden(Placed(area, "Panel_Notice", {0.5f, 1}, {520, 74}, {0, -(kEdge + kSeatPanel.y + 52)}));
    AddImage(panel, kBrassDark, 18);
    UiImage* face = Fill(panel, "Face", kCream, 15, 3);
    Text* text = Label(&face->gameObject(), "Text", "", 22, kInk, TextAnchor::MiddleCenter, true);
    Decoration(panel);
    // A tall window: between the countdown and the board's far edge.
    auto* tall = panel->AddComponent<TallLayout>();
    RectTransform* rect = panel->GetComponent<RectTransform>();
    tall->Add(rect, {{0.5f, 0.76f}, {0.5f, 0.76f}, {0, 0}, rect->sizeDelta});
    return {panel, text};
}

namespace {

// The shared settings panel, here with the match waiting while it is open.
SettingsControls SingleSettingsPanel(GameObject* area, Button* open, SingGamePlayer* screen) {
    SettingsControls c = SettingsPanel(area, open);
    c.panel->AddComponent<MatchPause>();
    OnClick(c.leave, screen, &SingGamePlayer::Settings);
    OnClick(c.leave, screen, &SingGamePlayer::Yes);
    OnClick(open, screen, &SingGamePlayer::Settings);
    OnClick(c.close, screen, &SingGamePlayer::Settings);
    return c;
}

struct EndDialog {
    GameObject* panel;
    GameObject* image;
    Text* winner;
    Text* score;
};

EndDialog EndPanel(GameObject* area, SingGamePlayer* screen) {
    GameObject* panel = ModalPanel(area, "Panel_Dialoge");
    EndCard card = EndOfMatchCard(panel);
    OnClick(card.yes, screen, &SingGamePlayer::Yes);
    return {panel, card.medal, card.winner, card.score};
}

GameObject* Build(App& app) {
    GameObject* root = app.CreateObject(GameScreenTemplate::kSingGamePlayer);
    auto* screen = root->AddComponent<SingGamePlayer>();
    Canvas* canvas = MakeCanvas(app, "Canvas", GameScreenTemplate::kCanvasSortOrder, root);
    GameObject* area = Node(&canvas->gameObject(), "Panel_SafeArea");

    const Vec2 half = kSeatPanel * 0.5f;
    SeatPanel human = PlayerPanel(area, "Panel_Player0", {0, 1}, {kEdge + half.x, -(kEdge + half.y)}, kBoardLine,
                                  kWhitePiece);
    SeatPanel computer = PlayerPanel(area, "Panel_Player1", {1, 1},
                                     {-(kEdge + kSettingsButton + kEdge + half.x), -(kEdge + half.y)}, kWoodLight,
                                     kBlackPiece);
    // A tall window is narrower than both boxes side by side: they give up some width.
    auto* tall = area->AddComponent<TallLayout>();
    const float narrow = kSeatPanel.x * 0.88f;
    tall->Add(human.panel->GetComponent<RectTransform>(),
              {{0, 1}, {0, 1}, {kEdge + narrow * 0.5f, -(kEdge + half.y)}, {narrow, kSeatPanel.y}});
    tall->Add(computer.panel->GetComponent<RectTransform>(),
              {{1, 1}, {1, 1}, {-(kEdge + kSettingsButton + kEdge + narrow * 0.5f), -(kEdge + half.y)},
               {narrow, kSeatPanel.y}});
    GameObject* foul = FoulNotice(area);
    GameScreenTemplate::Notice notice = GameScreenTemplate::NoticeCard(area);
    Button* open = SettingsButton(area);
    SettingsControls settings = SingleSettingsPanel(area, open, screen);
    EndDialog end = EndPanel(area, screen);
    auto* back = root->AddComponent<MatchBackKey>();
    back->settingsPanel = settings.panel;
    back->openButton = open;
    back->closeButton = settings.close;
    back->endDialog = end.panel;

    screen->lobbyScene = SceneNames::kLobby;
    screen->playerNameTexts = {human.name, computer.name};
    screen->players = {human.panel, computer.panel};
    screen->dialogePanel = end.panel;
    screen->gameEndImage = end.image;
    screen->gameEndWinner = end.winner;
    screen->gameEndScore = end.score;
    screen->scoreTexts = {human.score, computer.score};
    screen->noticePanel = notice.panel;
    screen->noticeText = notice.text;
    screen->canvas = canvas;
    screen->foulStrikeText = foul;
    screen->panelSafeArea = area->GetComponent<RectTransform>();
    return root;
}

}  // namespace

void GameScreenTemplate::Register(Templates& templates) { templates.Register(kSingGamePlayer, Build); }
