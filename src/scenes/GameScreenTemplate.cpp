#include "scenes/GameScreenTemplate.h"

#include <string>

#include "frontend/AudioManeger.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuStyle.h"
#include "frontend/MenuWidgets.h"
#include "frontend/TallLayout.h"
#include "match/LeaveConfirm.h"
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

// What the last strike did and whose turn it is: a cream card where it hides nothing of the board.
// The single-player screen puts it in the top strip, between the countdown and the computer's
// box: the countdown's right edge lies at 0.406 of the width and the computer's box starts 392
// units from the right, so centring on 0.703 of the width less 196 units keeps it in the middle
// of that gap at any shape. The networked screens, whose top strip holds more boxes, put it just
// under the strip, over the board's far frame.
GameScreenTemplate::Notice GameScreenTemplate::NoticeCard(GameObject* area, bool inTopStrip) {
    constexpr Vec2 kStripSize{352, 72};
    GameObject* panel = Hidden(inTopStrip ? Placed(area, "Panel_Notice", {0.703f, 1}, kStripSize,
                                                   {-196, -(kEdge + kSeatPanel.y * 0.5f)})
                                          : Placed(area, "Panel_Notice", {0.5f, 1}, {520, 74},
                                                   {0, -(kEdge + kSeatPanel.y + 52)}));
    AddImage(panel, kBrassDark, 18);
    UiImage* face = Fill(panel, "Face", kCream, 15, 3);
    Text* text = Label(&face->gameObject(), "Text", "", 20, kInk, TextAnchor::MiddleCenter, true);
    Decoration(panel);
    // A tall window: under the countdown, just over the board's far edge (the camera frames the
    // board from a little below this card down).
    auto* tall = panel->AddComponent<TallLayout>();
    RectTransform* rect = panel->GetComponent<RectTransform>();
    tall->Add(rect, {{0.5f, 0.795f}, {0.5f, 0.795f}, {0, 0}, {520, 74}});
    return {panel, text};
}

namespace {

// The foul banner, clear of the board: in the corner under the power control, or in a tall
// window under the human's name box, beside the countdown.
void PlaceFoulBanner(GameObject* foul) {
    RectTransform* rect = foul->GetComponent<RectTransform>();
    // Low enough to stay under the power control's handle in a window only 560 high.
    const Vec2 size{170, 44};
    TallLayout::Pose{{1, 0}, {1, 0}, {-(kEdge + size.x * 0.5f), 4 + size.y * 0.5f}, size}.ApplyTo(*rect);
    if (Text* t = foul->GetComponentInChildren<Text>(true)) t->fontSize = 30;
    foul->AddComponent<TallLayout>()->Add(rect, {{0.2f, 0.875f}, {0.2f, 0.875f}, {0, 0}, {250, 60}});
}

// The shared settings panel, here with the match waiting while it is open.
SettingsControls SingleSettingsPanel(GameObject* area, Button* open, SingGamePlayer* screen) {
    SettingsControls c = SettingsPanel(area, open);
    c.panel->AddComponent<MatchPause>();
    Line(c.card, "Text_Paused", "The match is paused", 20, kMuted, {0.5f, 1}, {460, 28}, {0, -92});
    OnClick(open, screen, &SingGamePlayer::Settings);
    OnClick(c.close, screen, &SingGamePlayer::Settings);
    return c;
}

// "Leave the match?" before LEAVE MATCH leaves (and before a closed window does). The match stays
// paused while it asks: STAY goes back to the settings, LEAVE takes the way back to the menu.
LeaveQuestion SingleLeaveQuestion(GameObject* area, GameObject* root, const SettingsControls& settings,
                                  SingGamePlayer* screen, GameObject* endDialog) {
    Handle<SingGamePlayer> leaving = screen;
    auto [question, confirm] = AskBeforeLeaving(area, root, settings, endDialog, "", [leaving] {
        if (SingGamePlayer* s = leaving.Get()) {
            s->Settings();
            s->Yes();
        }
    });
    question.panel->AddComponent<MatchPause>();
    OnClick(question.stay, confirm, &LeaveConfirm::Stay);
    Handle<GameObject> panel = settings.panel;
    OnClick(question.stay, [panel] {
        if (GameObject* p = panel.Get()) p->SetActive(true);
    });
    OnClick(question.leave, confirm, &LeaveConfirm::Leave);
    return question;
}

struct EndDialog {
    GameObject* panel;
    Button* yes;
    GameObject* image;
    Text* winner;
    Text* score;
};

EndDialog EndPanel(GameObject* area, SingGamePlayer* screen) {
    GameObject* panel = ModalPanel(area, "Panel_Dialoge");
    EndCard card = EndOfMatchCard(panel);
    OnClick(card.yes, screen, &SingGamePlayer::Yes);
    // Beside the way back, a new match with the same choices.
    OnClick(PlayAgainButton(card), screen, &SingGamePlayer::PlayAgain);
    return {panel, card.yes, card.medal, card.winner, card.score};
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
    PlaceFoulBanner(foul);
    GameScreenTemplate::Notice notice = GameScreenTemplate::NoticeCard(area, true);
    Button* open = SettingsButton(area);
    SettingsControls settings = SingleSettingsPanel(area, open, screen);
    EndDialog end = EndPanel(area, screen);
    auto* back = root->AddComponent<MatchBackKey>();
    back->settingsPanel = settings.panel;
    back->openButton = open;
    back->closeButton = settings.close;
    back->endDialog = end.panel;
    back->endButton = end.yes;
    LeaveQuestion question = SingleLeaveQuestion(area, root, settings, screen, end.panel);
    back->leaveQuestion = question.panel;
    back->stayButton = question.stay;

    screen->lobbyScene = SceneNames::kLobby;
    screen->matchScene = SceneNames::kSinglePlayer;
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
