#include "scenes/MatchScreenParts.h"

#include "frontend/AudioManeger.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuWidgets.h"
#include "match/GameScreenCore.h"
#include "match/LeaveConfirm.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace MatchScreenParts {

using namespace MenuStyle;
using namespace MenuWidgets;

void Decoration(GameObject* o) {
    for (Graphic* g : o->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

GameObject* PieceIcon(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 offset, Color rim,
                      Color face) {
    GameObject* piece = Placed(parent, name, anchor, {size, size}, offset);
    AddImage(piece, rim, kRound);
    GameObject* top = &Fill(piece, "Face", face, kRound, size * 0.1f)->gameObject();
    GameObject* ring = &Fill(top, "Ring", Darker(face, 0.18f), kRound, size * 0.18f)->gameObject();
    Fill(ring, "Centre", face, kRound, size * 0.06f);
    return piece;
}

SeatPanel PlayerPanel(GameObject* area, const std::string& name, Vec2 corner, Vec2 offset, Color pieceRim,
                      Color pieceFace, Vec2 size) {
    GameObject* panel = Placed(area, name, corner, size, offset);
    // First: the screen colours a seat's first image to mark the turn, here the panel's rim.
    AddImage(Node(panel, "Image_Turn"), Color::White(), 22);
    Fill(panel, "Face", kWoodDark, 18, 4);
    const float piece = size.y * 0.62f;
    PieceIcon(panel, "Image_Piece", {0, 0.5f}, piece, {size.y * 0.5f, 0}, pieceRim, pieceFace);
    Text* text = Label(panel, "Text_Name", "", 24, kCream, TextAnchor::MiddleLeft, true);
    text->wrap = false;
    Anchor(&text->gameObject(), {0, 0.45f}, {1, 1}, {size.y, 0}, {-size.y * 0.8f, -4});
    // Under the name: the side's pieces pocketed and where the queen stands.
    Text* score = Label(panel, "Text_Score", "", 17, kCreamDark, TextAnchor::MiddleLeft);
    score->wrap = false;
    Anchor(&score->gameObject(), {0, 0}, {1, 0.45f}, {size.y, 6}, {-size.y * 0.8f, 0});
    Hidden(PieceIcon(panel, GameScreenCore::kQueenMarker, {1, 0.5f}, piece * 0.8f, {-size.y * 0.45f, 0}, kRedDark,
                     kQueen));
    Decoration(panel);
    return {panel, text, score};
}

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

SettingsControls SettingsPanel(GameObject* area, Button* open) {
    GameObject* panel = ModalPanel(area, "Panel_Settings");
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
    // A match is not left by one slip of the finger: the screen asks first (LeaveQuestionCard).
    Button* leave = PlacedButton(card, "BTN_Leave", "LEAVE MATCH", {0.5f, 0}, {220, 64}, {125, 56}, kRed, kCream,
                                 kDialogButtonFont);
    Handle<GameObject> shown = panel;
    Handle<Slider> slider = sfx;
    OnClick(open, [shown, slider, app = &area->app()] {
        // The volume is not stored: the slider opens where the effects volume stands now.
        AudioManeger* audio = AudioManeger::audioManegerInstance(*app);
        if (Slider* s = slider.Get(); s && audio) s->SetValueWithoutNotify(audio->sfxVolume);
        SetShown(shown, true);
    });
    OnClick(close, [shown] { SetShown(shown, false); });
    return {panel, close, leave, card};
}

LeaveQuestion LeaveQuestionCard(GameObject* area, const std::string& detail) {
    GameObject* panel = ModalPanel(area, "Panel_LeaveQuestion");
    GameObject* card = PlacedCard(panel, "Card", {560, 300}, {0, 0});
    Line(card, "Header", "Leave the match?", 40, kInk, {0.5f, 1}, {500, 56}, {0, -56}, true);
    Line(card, "Text_Detail", detail, 26, kMuted, {0.5f, 1}, {500, 40}, {0, -112}, true);
    Button* stay =
        PlacedButton(card, "BTN_Stay", "STAY", {0.5f, 0}, {220, 64}, {-125, 56}, kWood, kCream, kDialogButtonFont);
    Button* leave = PlacedButton(card, "BTN_LeaveMatch", "LEAVE", {0.5f, 0}, {220, 64}, {125, 56}, kRed, kCream,
                                 kDialogButtonFont);
    return {panel, leave, stay};
}

AskedLeave AskBeforeLeaving(GameObject* area, GameObject* root, const SettingsControls& settings,
                            GameObject* endDialog, const std::string& detail, std::function<void()> leave) {
    LeaveQuestion question = LeaveQuestionCard(area, detail);
    auto* confirm = root->AddComponent<LeaveConfirm>();
    confirm->question = question.panel;
    confirm->settingsPanel = settings.panel;
    confirm->endDialog = endDialog;
    confirm->leave = std::move(leave);
    OnClick(settings.leave, confirm, &LeaveConfirm::Ask);
    return {question, confirm};
}

Text* SideTag(GameObject* panel, bool white) {
    GameObject* tag = Placed(panel, "Image_SideTag", {1, 1}, {104, 22}, {-64, 0});
    AddImage(tag, kBrassDark, 11);
    UiImage* face = Fill(tag, "Face", white ? kWhitePiece : kBlackPiece, 9, 2);
    Text* text = Label(&face->gameObject(), "Text", "", 14, white ? kInk : kCream, TextAnchor::MiddleCenter, true);
    text->wrap = false;
    Decoration(tag);
    return text;
}

namespace {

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

}  // namespace

EndCard EndOfMatchCard(GameObject* parent) {
    EndCard d{};
    d.card = PlacedCard(parent, "Card", {560, 400}, {0, -40});
    d.medal = Hidden(Medal(d.card, {0.5f, 1}, 160, {0, 10}));
    Line(d.card, "Header", "Match over", 22, kMuted, {0.5f, 1}, {460, 30}, {0, -112}, true);
    d.winner = Line(d.card, "Text_Winner", "", 64, kInk, {0.5f, 1}, {500, 80}, {0, -170}, true);
    d.score = Line(d.card, "Text_Score", "", 28, kMuted, {0.5f, 1}, {500, 40}, {0, -232}, true);
    d.yes = PlacedButton(d.card, "BTN_Yes", "BACK TO MENU", {0.5f, 0}, {320, 76}, {0, 50}, kGreen, kCream,
                         kDialogButtonFont);
    return d;
}

Button* PlayAgainButton(const EndCard& card) {
    Place(&card.yes->gameObject(), {0.5f, 0}, {250, 76}, {-136, 50});
    return PlacedButton(card.card, "BTN_PlayAgain", "PLAY AGAIN", {0.5f, 0}, {250, 76}, {136, 50}, kBrass, kInk,
                        kDialogButtonFont);
}

Text* EndCardNote(const EndCard& card) {
    return Line(card.card, "Text_PlayAgain", "", 22, kMuted, {0.5f, 0}, {520, 30}, {0, 116}, true);
}

}  // namespace MatchScreenParts
