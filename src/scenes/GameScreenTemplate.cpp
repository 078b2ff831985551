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
#include "scenes/SceneNames.h"

namespace {

using namespace MenuStyle;
using namespace MenuWidgets;

// Canvas units (a 1280 x 720 reference screen). The top strip holds everything that stays on
// screen: the human's controls start 12 % of the height below the top at the right edge (86
// units at the reference size) and 20 % below it at the left.
constexpr float kEdge = 8;
constexpr Vec2 kSeatPanel{320, 76};
constexpr float kSettingsButton = 56;
constexpr float kRound = 1000;  // a corner radius that makes a square a disc
constexpr float kDialogButtonFont = 26;

// Lets every press through to what lies below: the turn object's controls share this screen.
void Decoration(GameObject* o) {
    for (Graphic* g : o->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// A piece seen from above: its rim, its face and the ring turned into the face.
GameObject* PieceIcon(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 offset, Color rim,
                      Color face) {
    GameObject* piece = Placed(parent, name, anchor, {size, size}, offset);
    AddImage(piece, rim, kRound);
    GameObject* top = &Fill(piece, "Face", face, kRound, size * 0.1f)->gameObject();
    GameObject* ring = &Fill(top, "Ring", Darker(face, 0.18f), kRound, size * 0.18f)->gameObject();
    Fill(ring, "Centre", face, kRound, size * 0.06f);
    return piece;
}

struct SeatPanel {
    GameObject* panel;
    Text* name;
    Text* score;
};

SeatPanel PlayerPanel(GameObject* area, const std::string& name, Vec2 corner, Vec2 offset, Color pieceRim,
                      Color pieceFace) {
    GameObject* panel = Placed(area, name, corner, kSeatPanel, offset);
    // First: the screen colours a seat's first image to mark the turn, here the panel's rim.
    AddImage(Node(panel, "Image_Turn"), Color::White(), 22);
    Fill(panel, "Face", kWoodDark, 18, 4);
    const float piece = kSeatPanel.y * 0.62f;
    PieceIcon(panel, "Image_Piece", {0, 0.5f}, piece, {kSeatPanel.y * 0.5f, 0}, pieceRim, pieceFace);
    Text* text = Label(panel, "Text_Name", "", 24, kCream, TextAnchor::MiddleLeft, true);
    text->wrap = false;
    Anchor(&text->gameObject(), {0, 0.45f}, {1, 1}, {kSeatPanel.y, 0}, {-kSeatPanel.y * 0.8f, -4});
    // Under the name: the side's pieces pocketed and where the queen stands.
    Text* score = Label(panel, "Text_Score", "", 17, kCreamDark, TextAnchor::MiddleLeft);
    score->wrap = false;
    Anchor(&score->gameObject(), {0, 0}, {1, 0.45f}, {kSeatPanel.y, 6}, {-kSeatPanel.y * 0.8f, 0});
    Hidden(PieceIcon(panel, SingGamePlayer::kQueenMarker, {1, 0.5f}, piece * 0.8f, {-kSeatPanel.y * 0.45f, 0},
                     kRedDark, kQueen));
    Decoration(panel);
    return {panel, text, score};
}

// A red banner in the style of the raised buttons, over the board's far edge: away from the
// human's striker and clear of every control.
GameObject* FoulNotice(GameObject* area) {
    GameObject* notice = Hidden(Placed(area, "Panel_Foul", {0.5f, 0.5f}, {300, 96}, {0, 110}));
    AddImage(notice, kRedDark, 26);
    UiImage* face = Fill(notice, "Face", kRed, 26);
    Anchor(&face->gameObject(), {0, 0}, {1, 1}, {0, 7}, {0, 0});
    UiImage* trim = Fill(&face->gameObject(), "Trim", kBrass, 22, 5);
    Fill(&trim->gameObject(), "Inlay", kRed, 19, 3);
    Label(&face->gameObject(), "Text", "Foul!", 54, kCream, TextAnchor::MiddleCenter, true);
    Decoration(notice);
    return notice;
}

// What the last strike did and whose turn it is: a cream card just under the top strip, over
// the board's far frame, clear of the human's baseline and controls.
struct Notice {
    GameObject* panel;
    Text* text;
};

Notice NoticeCard(GameObject* area) {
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

// A raised button in the top-right corner, marked with three sliders (the match's settings
// are its sound).
Button* SettingsButton(GameObject* area) {
    Button* button = MakeButton(area, "BTN_Settings", "", 20, kWood, kCream);
    const float half = kEdge + kSettingsButton * 0.5f;
    Place(&button->gameObject(), {1, 1}, {kSettingsButton, kSettingsButton}, {-half, -half});
    GameObject* icon = Node(&button->targetGraphic->gameObject(), "Icon");
    const float knobs[] = {-7, 8, -1};
    for (int i = 0; i < 3; ++i) {
        const float y = 12.0f - 12.0f * static_cast<float>(i);
        AddImage(Placed(icon, "Bar", {0.5f, 0.5f}, {30, 4}, {0, y}), kCream, 2);
        AddImage(Placed(icon, "Knob", {0.5f, 0.5f}, {10, 10}, {knobs[i], y}), kCream, kRound);
    }
    Decoration(icon);
    return button;
}

struct SettingsControls {
    GameObject* panel;
    Button* close;
};

SettingsControls SettingsPanel(GameObject* area, Button* open, SingGamePlayer* screen) {
    GameObject* panel = ModalPanel(area, "Panel_Settings");
    // The match waits while its settings are open.
    panel->AddComponent<MatchPause>();
    GameObject* card = PlacedCard(panel, "Card", {520, 300}, {0, 0});
    Line(card, "Header", "Settings", 40, kInk, {0.5f, 1}, {460, 56}, {0, -48}, true);
    Line(card, "EffectsLabel", "Effects", 22, kInk, {0.5f, 0.5f}, {120, 30}, {-160, 10}, true);
    Slider* sfx = MakeSlider(card, "Slider_Effects", 1.0f);
    Place(&sfx->gameObject(), {0.5f, 0.5f}, {300, 20}, {60, 10});
    auto* settings = panel->AddComponent<GameSettings>();
    settings->sfx = sfx;
    sfx->onValueChanged.AddListener(settings, [](GameSettings& s, float) { s.ChangeSfxVolume(); });
    Button* close =
        PlacedButton(card, "BTN_Close", "CLOSE", {0.5f, 0}, {220, 64}, {-125, 56}, kWood, kCream, kDialogButtonFont);
    // Leaving mid-match takes the same way out as the end-of-match dialog.
    Button* leave = PlacedButton(card, "BTN_Leave", "LEAVE MATCH", {0.5f, 0}, {220, 64}, {125, 56}, kRed, kCream,
                                 kDialogButtonFont);
    OnClick(leave, screen, &SingGamePlayer::Settings);
    OnClick(leave, screen, &SingGamePlayer::Yes);

    Handle<GameObject> shown = panel;
    Handle<Slider> slider = sfx;
    OnClick(open, screen, &SingGamePlayer::Settings);
    OnClick(open, [shown, slider, app = &area->app()] {
        // The volume is not stored: the slider opens where the effects volume stands now.
        AudioManeger* audio = AudioManeger::audioManegerInstance(*app);
        if (Slider* s = slider.Get(); s && audio) s->SetValueWithoutNotify(audio->sfxVolume);
        SetShown(shown, true);
    });
    OnClick(close, screen, &SingGamePlayer::Settings);
    OnClick(close, [shown] { SetShown(shown, false); });
    return {panel, close};
}

// A brass medal with the queen in her first ring.
GameObject* Medal(GameObject* parent, Vec2 anchor, float size, Vec2 offset) {
    GameObject* medal = Placed(parent, "Image_GameEnd", anchor, {size, size}, offset);
    AddImage(medal, kBrassDark, kRound);
    GameObject* brass = &Fill(medal, "Brass", kBrass, kRound, size * 0.05f)->gameObject();
    GameObject* board = &Fill(brass, "Board", kBoardSurface, kRound, size * 0.09f)->gameObject();
    const float piece = size * 0.19f;
    const Vec2 ring[] = {{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
    for (int i = 0; i < 6; ++i)
        PieceIcon(board, "Piece", {0.5f, 0.5f}, piece, ring[i] * (piece * 1.08f),
                  i % 2 == 0 ? kBoardLine : kBlackPiece, i % 2 == 0 ? kWhitePiece : kBlackPiece);
    PieceIcon(board, "Queen", {0.5f, 0.5f}, piece, {0, 0}, kRedDark, kQueen);
    Decoration(medal);
    return medal;
}

struct EndDialog {
    GameObject* panel;
    GameObject* image;
    Text* winner;
    Text* score;
};

EndDialog EndPanel(GameObject* area, SingGamePlayer* screen) {
    EndDialog d{};
    d.panel = ModalPanel(area, "Panel_Dialoge");
    GameObject* card = PlacedCard(d.panel, "Card", {560, 400}, {0, -40});
    d.image = Hidden(Medal(card, {0.5f, 1}, 160, {0, 10}));
    Line(card, "Header", "Match over", 22, kMuted, {0.5f, 1}, {460, 30}, {0, -112}, true);
    d.winner = Line(card, "Text_Winner", "", 64, kInk, {0.5f, 1}, {500, 80}, {0, -170}, true);
    d.score = Line(card, "Text_Score", "", 28, kMuted, {0.5f, 1}, {500, 40}, {0, -232}, true);
    Button* yes = PlacedButton(card, "BTN_Yes", "BACK TO MENU", {0.5f, 0}, {320, 76}, {0, 50}, kGreen, kCream,
                               kDialogButtonFont);
    OnClick(yes, screen, &SingGamePlayer::Yes);
    return d;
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
    Notice notice = NoticeCard(area);
    Button* open = SettingsButton(area);
    SettingsControls settings = SettingsPanel(area, open, screen);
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
