/*
 * Builds the lobby in code rather than from a stored scene: small helpers make panels, cards and
 * buttons, and larger builders join them into the hosting screen and the main menu. The builders
 * store the objects they make in fields of the components that use them, and a button reaches its
 * component through OnClick. HostingScreenParts travels through the hosting builders and collects
 * what the menu needs later. The hosting screen has to be built first, because BuildMenu writes
 * its root into the hosting controller, and LobbyScene::Build then reads it from there to hand the
 * menu its overlays. The menu's animator chooses the visible panel by state name.
 */
#include "scenes/LobbyScene.h"
#include "netplay/NetworkManegerLobby.h"

#include <array>
#include <functional>

#include "frontend/AdsController.h"
#include "frontend/AudioManeger.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuFocus.h"
#include "frontend/QuitHint.h"
#include "frontend/MenuStyle.h"
#include "frontend/MenuWidgets.h"
#include "frontend/NameField.h"
#include "frontend/SetName.h"
#include "frontend/Settings.h"
#include "frontend/StrengthPicker.h"
#include "frontend/SfxSettingsListener.h"
#include "frontend/TallLayout.h"
#include "frontend/TypeWritterEffect.h"
#include "hosting/ChatWindow.h"
#include "hosting/CountDownPanel.h"
#include "hosting/JoinLobbyMenu.h"
#include "hosting/PluginController.h"
#include "hosting/signin/SignInForm.h"
#include "hosting/signin/TunnelTokens.h"
#include "hosting/signin/WebView.h"
#include "model/HostingPanels.h"
#include "model/PlayerName.h"
#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorPanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "scenes/NetplayContent.h"
#include "scenes/SceneNames.h"

namespace {

using namespace MenuStyle;
using namespace MenuWidgets;

constexpr float kTitleSize = 96;
constexpr float kHeaderSize = 40;
constexpr float kBodySize = 22;
// Six digits, or HOST:PORT with a bracketed IPv6 address.
constexpr int kJoinEntryLimit = 64;

// Full-screen wooden planks with dark seams: the backdrop of the menu and the loading screens.
void Planks(GameObject* parent) {
    Fill(parent, "Backdrop", kBackdrop);
    constexpr int planks = 6;
    for (int i = 0; i < planks; ++i) {
        GameObject* plank = Node(parent, "Plank");
        // The cast comes before the division, since i / planks in whole numbers would give 0 for
        // each plank. Plank 2 runs from 0.333 to 0.5 of the parent's height, and the 2 units taken
        // off at both of its edges leave a 4-unit seam to the next plank where the backdrop shows.
        float lo = static_cast<float>(i) / planks, hi = static_cast<float>(i + 1) / planks;
        Anchor(plank, {0, lo}, {1, hi}, {0, 2}, {0, -2});
        // Two woods alternate while the darkening cycles through 0.25, 0.30 and 0.35. The cycles
        // of two and three meet again only after six steps, so no two of the six planks look the
        // same; a seventh would repeat the first.
        AddImage(plank, Darker(i % 2 == 0 ? kWoodDark : kWood, 0.25f + 0.05f * static_cast<float>(i % 3)));
    }
}

// The game's mark: a small carrom board with the queen and her first ring.
GameObject* Logo(GameObject* parent, Vec2 offset, float size) {
    // Every measure below is a fraction of `size`, so the mark keeps its proportions at any scale.
    // At 190, as on the start panel, the frame is 13.3 units wide, a hole 24.7 and a piece 22.8.
    GameObject* logo = Node(parent, "Logo");
    Place(logo, {0.5f, 0.5f}, {size, size}, offset);
    AddImage(logo, kBoardFrame, size * 0.08f);
    GameObject* surface = &Fill(logo, "Surface", kBoardSurface, size * 0.05f, size * 0.07f)->gameObject();
    const float hole = size * 0.13f;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        GameObject* h = Node(surface, "Hole");
        // Points from the corner towards the middle: the corner {1, 0} gives {-1, 1}. The hole's
        // centre moves 0.7 of its width along both axes, and as half the width belongs to the hole
        // itself, 0.2 of it remains as a margin to the surface's edges.
        Vec2 inward{corner.x == 0 ? 1.0f : -1.0f, corner.y == 0 ? 1.0f : -1.0f};
        Place(h, corner, {hole, hole}, inward * (hole * 0.7f));
        AddImage(h, kHole, 1000);
    }
    const float piece = size * 0.12f;
    // Unit vectors 60 degrees apart, with 0.87 standing for the sine of 60. In a hexagon the
    // neighbours are as far from each other as from the centre, so the one factor of 1.05 piece
    // widths below keeps the same small gap between the pieces and around the queen.
    const Vec2 ring[] = {{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
    for (int i = 0; i < 6; ++i) {
        GameObject* p = Node(surface, "Piece");
        Place(p, {0.5f, 0.5f}, {piece, piece}, ring[i] * (piece * 1.05f));
        // Even places are white and odd ones black, so the colours alternate all the way round;
        // that works because the ring has an even number of pieces.
        AddImage(p, i % 2 == 0 ? kWhitePiece : kBlackPiece, 1000);
    }
    GameObject* queen = Node(surface, "Queen");
    Place(queen, {0.5f, 0.5f}, {piece, piece});
    AddImage(queen, kQueen, 1000);
    return logo;
}

// A title with a brass shadow under cream letters.
void Title(GameObject* parent, const std::string& text, Vec2 offset, float size) {
    // The shadow is made before the letters because later siblings are drawn higher. It repeats
    // the same text and size, 4 units to the right and 5 down, so a change to one label has to be
    // made to the other too.
    Text* shadow = Label(parent, "TitleShadow", text, size, kBrassDark, TextAnchor::MiddleCenter, true);
    Place(&shadow->gameObject(), {0.5f, 0.5f}, {900, size * 1.3f}, offset + Vec2{4, -5});
    Text* title = Label(parent, "Title", text, size, kCream, TextAnchor::MiddleCenter, true);
    Place(&title->gameObject(), {0.5f, 0.5f}, {900, size * 1.3f}, offset);
}

// --- the hosting screen --------------------------------------------------------------------------

struct HostingScreenParts {
    // The builders use this, `safeArea` and, for the cards that change in a tall window, `tall`
    // without a check. BuildHostingScreen therefore fills these three before it calls the first of
    // them.
    PluginController* controller = nullptr;
    GameObject* safeArea = nullptr;
    GameObject* settingsButton = nullptr;
    GameObject* settingsPanel = nullptr;
    // A sibling of the settings panel and not part of it, so it does not vanish with the panel and
    // has to be shown and hidden beside it.
    GameObject* closeSettings = nullptr;
    // Kept because the film's overlay is put together only in LobbyScene::Build, which needs the
    // panel's close button along with the panel.
    Button* closeVideo = nullptr;
    // The forms and dialogs over the menu that the back key closes, topmost first.
    std::vector<MainMenu::Overlay> dialogs;
    TallLayout* tall = nullptr;
};

// In a tall window a screen's cards stand at the window's full width (its canvas turned on its
// side, so 720 units across), this many units wide.
constexpr float kTallCardWidth = 690;

// Keeps `face`'s card where it is in a wide window and gives it this width and height in a tall one.
void TallCard(TallLayout* tall, GameObject* face, Vec2 tallSize, Vec2 tallOffset) {
    // The anchors are read from the card as it stands now, so the card must already be placed when
    // this is called. Only the offset and the size differ between the two layouts.
    RectTransform* card = CardRect(face);
    tall->Add(card, {card->anchorMin, card->anchorMax, tallOffset, tallSize});
}

// The characters typed of the most a name may have, under the field's right end.
Text* NameCounter(GameObject* card, Vec2 anchor, Vec2 offset) {
    // The text is right-aligned in a box 120 wide, so it ends 60 units right of `offset`. The
    // settings card passes 30, which gives 90, the right end of a field 360 wide centred at -90.
    // The name panel passes 160, which gives 220, the end of a field 440 wide centred at 0. Move
    // the counter whenever its field is moved or resized.
    Text* t = Line(card, "Text_Count", "", 16, kMuted, anchor, {120, 22}, offset);
    t->alignment = TextAnchor::MiddleRight;
    return t;
}

// Fills the panel that SettingsToggles has just stored in `h.settingsPanel`. The Settings
// component sits on that panel, holds the field, the button and the sliders, and receives their
// events, so a control added here needs both the stored reference and the listener.
void SettingsCard(HostingScreenParts& h) {
    GameObject* card = PlacedCard(h.settingsPanel, "Card", {660, 540}, {0, 0});
    auto* settings = h.settingsPanel->AddComponent<Settings>();
    Line(card, "Header", "Settings", kHeaderSize, kInk, {0.5f, 1}, {600, 60}, {0, -50}, true);

    Line(card, "NameLabel", "Your name (" + PlayerName::Limits() + ")", kBodySize, kMuted, {0.5f, 1}, {560, 30}, {0, -110});
    InputField* name = MakeInputField(card, "InputField_Name", "Type a new name", 26, PlayerName::kLongestAccepted);
    Place(MenuWidgets::Rim(name), {0.5f, 1}, {360, 60}, {-90, -160});
    Button* rename = PlacedButton(card, "BTN_Rename", "RENAME", {0.5f, 1}, {170, 60}, {190, -160}, kGreen, kCream, 24);
    settings->nameInputField = name;
    settings->button = rename;
    OnClick(rename, settings, &Settings::ChangeName);
    // Gives the field its counter and its submit event. Submitting calls the same
    // Settings::ChangeName as the RENAME button, so both ways of renaming go through one method.
    auto* entry = h.settingsPanel->AddComponent<NameField>();
    entry->field = name;
    entry->counter = NameCounter(card, {0.5f, 1}, {30, -202});
    entry->focusOnOpen = false;
    entry->onSubmit.AddListener(settings, [](Settings& s) { s.ChangeName(); });
    settings->status = Line(card, "Text_Status", "", 16, kGreenDark, {0.5f, 1}, {560, 20}, {0, -222});

    Line(card, "EffectsLabel", "Effects", kBodySize, kInk, {0.5f, 1}, {160, 30}, {-200, -250}, true);
    Slider* sfx = MakeSlider(card, "Slider_Effects", 1.0f);
    Place(&sfx->gameObject(), {0.5f, 1}, {340, 20}, {80, -250});
    settings->sfx = sfx;
    // The listener drops the slider's new value because ChangeSfxVolume takes no argument;
    // Settings has the slider itself in `sfx`. That field must be set for the change to be found,
    // and the alerts slider below works the same way.
    sfx->onValueChanged.AddListener(settings, [](Settings& s, float) { s.ChangeSfxVolume(); });

    Line(card, "NotificationLabel", "Chat alerts", kBodySize, kInk, {0.5f, 1}, {160, 30}, {-200, -320}, true);
    Slider* notification = MakeSlider(card, "Slider_Notification", 1.0f);
    Place(&notification->gameObject(), {0.5f, 1}, {340, 20}, {80, -320});
    settings->notification = notification;
    notification->onValueChanged.AddListener(settings, [](Settings& s, float) { s.ChangeNotificationVolume(); });

    Button* train = PlacedButton(card, "BTN_Training", "HOW TO PLAY", {0.5f, 0}, {340, 76}, {0, 70}, kBrass, kInk);
    OnClick(train, settings, &Settings::Train);
}

// Builds three siblings, the open button, the panel and the close button, and keeps one rule
// between them: the panel and its close button are visible together, and the open button exactly
// when they are not. Both click handlers set all three, so neither depends on the state it finds.
void SettingsToggles(HostingScreenParts& h) {
    Button* open = PlacedButton(h.safeArea, HostingPanels::Name(HostingPanels::kSettingsButton), "SETTINGS", {1, 1}, {190, 60}, {-115, -48}, kWood, kCream, 22);
    h.settingsButton = &open->gameObject();
    h.settingsPanel = ModalPanel(h.safeArea, HostingPanels::Name(HostingPanels::kSettingsPanel));
    SettingsCard(h);
    // Made after the panel so that it is drawn over it. Centred at {235, 225} with a size of 150
    // by 56, it lies inside the upper right corner of the 660 by 540 card, whose corner is at
    // {330, 270}; resizing that card means moving this button.
    Button* close = PlacedButton(h.safeArea, HostingPanels::Name(HostingPanels::kCloseSettings), "CLOSE", {0.5f, 0.5f}, {150, 56}, {235, 225}, kRed,
                                 kCream, 22);
    h.closeSettings = Hidden(&close->gameObject());

    // The click handlers outlive this function, so they copy handles to the three objects instead
    // of keeping plain pointers, which could not tell whether an object still exists.
    Handle<GameObject> panel = h.settingsPanel, openButton = h.settingsButton, closeButton = h.closeSettings;
    OnClick(open, h.controller, &PluginController::SettingsButton);
    OnClick(open, [=] {
        SetShown(panel, true);
        SetShown(closeButton, true);
        SetShown(openButton, false);
    });
    OnClick(close, h.controller, &PluginController::DialogeClose);
    OnClick(close, [=] {
        SetShown(panel, false);
        SetShown(closeButton, false);
        SetShown(openButton, true);
    });
}

void VideoPanel(HostingScreenParts& h) {
    GameObject* panel = ModalPanel(h.safeArea, HostingPanels::Name(HostingPanels::kVideo));
    GameObject* card = PlacedCard(panel, "Card", {760, 660}, {0, 0});
    // At 760 units the card would be wider than the 720 units a tall window has across. 710 leaves
    // 5 at each side and still holds the caption, which is 700 wide.
    TallCard(h.tall, card, {710, 660}, {0, 0});
    Line(card, "Header", "How to play", 34, kInk, {0.5f, 1}, {600, 50}, {0, -38}, true);

    GameObject* board = Node(card, "VideoPlayer");
    Place(board, {0.5f, 1}, {420, 420}, {-14, -290});
    AddImage(board, kBoardFrame, 14);
    auto* video = board->AddComponent<HowToPlayVideo>();
    video->caption = Line(card, "Caption", "", 24, kInk, {0.5f, 0}, {700, 60}, {0, 92}, true);
    GameObject* track = Node(card, "Progress");
    Place(track, {0.5f, 0}, {620, 10}, {0, 50});
    AddImage(track, kCreamDark, 5);
    UiImage* fill = Fill(track, "Fill", kBrass, 5);
    video->progressFill = fill->rectTransform();

    Button* close = PlacedButton(card, "BTN_Close_Video", "CLOSE", {1, 1}, {130, 50}, {-80, -40}, kRed, kCream, 20);
    OnClick(close, h.controller, &PluginController::CloseVideo);
    h.closeVideo = close;

    // The end panel is added to the card last, so it is drawn over the film, the progress bar and
    // the corner's CLOSE button. That is why it brings a CLOSE of its own, bound to the same
    // PluginController::CloseVideo. It starts hidden and reaches the controller through
    // `videoEndPanel`.
    GameObject* end = Hidden(Node(card, HostingPanels::Name(HostingPanels::kVideoEnd)));
    AddImage(end, kDim, 20);
    Line(end, "Message", "Ready for a real match?", 36, kCream, {0.5f, 0.5f}, {640, 60}, {0, 80}, true);
    Button* replay = PlacedButton(end, "BTN_Replay", "REPLAY", {0.5f, 0.5f}, {220, 76}, {-130, -30}, kBrass, kInk);
    Button* done = PlacedButton(end, "BTN_Done", "CLOSE", {0.5f, 0.5f}, {220, 76}, {130, -30}, kGreen);
    Handle<GameObject> endPanel = end;
    OnClick(replay, h.controller, &PluginController::DialogeClose);
    // Replaying has to take the end panel away as well as start the film again, or the panel would
    // stay over the board. The hiding is added ahead of PlayAgain.
    OnClick(replay, [endPanel] { SetShown(endPanel, false); });
    OnClick(replay, h.controller, &PluginController::PlayAgain);
    OnClick(done, h.controller, &PluginController::CloseVideo);

    h.controller->videoPanel = panel;
    h.controller->videoEndPanel = end;
    h.controller->videoPlayer = video;
}

// A small message panel with one button that closes it.
GameObject* MessagePanel(HostingScreenParts& h, const std::string& name, const std::string& message, const std::string& ok) {
    // The panel is named by the caller, and those names come from HostingPanels. The return value
    // matters only to callers that keep the panel in a controller field; the others leave it to
    // the list of dialogs.
    GameObject* panel = ModalPanel(h.safeArea, name);
    GameObject* card = PlacedCard(panel, "Card", {560, 280}, {0, 0});
    Line(card, "Message", message, 28, kInk, {0.5f, 0.5f}, {480, 120}, {0, 45}, true);
    // With an empty `ok` the panel gets neither a button nor an entry in `dialogs`. The player
    // then has no way to dismiss it from here, so the code that shows such a panel also has to
    // hide it.
    if (!ok.empty()) {
        Button* b = PlacedButton(card, "BTN_Close", ok, {0.5f, 0}, {220, 70}, {0, 60}, kWood);
        Handle<GameObject> self = panel;
        OnClick(b, h.controller, &PluginController::DialogeClose);
        OnClick(b, [self] { SetShown(self, false); });
        // Built later, drawn higher: the back key meets it before the earlier ones.
        h.dialogs.insert(h.dialogs.begin(), MainMenu::Overlay{panel, b});
    }
    return panel;
}

// The loading screen and the curtain share a look: the wooden backdrop, the mark and a line.
GameObject* Curtain(GameObject* parent, const std::string& name, const std::string& line) {
    // The panel is returned hidden, and the planks go in first so that the mark, the title and the
    // line are drawn over them. The line sits at -110, which leaves the space below it free for
    // the loading screen's bar at -190.
    GameObject* panel = Hidden(Node(parent, name));
    Planks(panel);
    Logo(panel, {0, 130}, 170);
    Title(panel, "CARROM", {0, -20}, 84);
    Line(panel, "Line", line, 28, kCreamDark, {0.5f, 0.5f}, {800, 40}, {0, -110});
    return panel;
}

GameObject* LoadingScreen(GameObject* parent) {
    GameObject* panel = Curtain(parent, HostingPanels::Name(HostingPanels::kLoadingScreen), "Setting up the board...");
    Slider* bar = MakeSlider(panel, HostingPanels::Name(HostingPanels::kLoadingSlider), 0);
    Place(&bar->gameObject(), {0.5f, 0.5f}, {620, 22}, {0, -190});
    // A progress bar, not a control: it ignores the finger, keeps its colours and has no knob.
    bar->interactable = false;
    // A slider that is not interactable takes its disabled colour as a tint, and white leaves the
    // colours of its images as they are.
    bar->disabledColor = Color::White();
    bar->gameObject().GetComponent<UiImage>()->color = Darker(kCreamDark, 0.45f);
    // The knob is made fully transparent instead of being removed, so the slider keeps a valid
    // `handleRect`.
    bar->handleRect->gameObject().GetComponent<UiImage>()->color.a = 0;
    return panel;
}

// A round badge with a glyph, the face of one of the hosting dialog's images.
void Badge(GameObject* parent, Color face, const std::string& glyph) {
    GameObject* rim = Placed(parent, "Badge", {0.5f, 1}, {104, 104}, {0, -58});
    AddImage(rim, Darker(face, 0.35f), 52);
    // The face is set 5 units inside the rim, and its radius of 47 is the rim's 52 less those 5,
    // which keeps the two circles concentric. The ring of the countdown follows the same sum: 75
    // less 7 is 68.
    Fill(rim, "Face", face, 47, 5);
    Line(rim, "Glyph", glyph, 56, kCream, {0.5f, 0.5f}, {104, 80}, {0, 4}, true);
}

GameObject* DialogImage(GameObject* card, const std::string& name, Color face, const std::string& glyph,
                        const std::string& caption) {
    // The hosting dialog's images all take this one place on the card, so they start hidden and no
    // more than one should be shown at a time.
    GameObject* image = Hidden(Placed(card, name, {0.5f, 1}, {560, 180}, {0, -170}));
    // Without a glyph the badge carries the game's mark instead, on a plain disc in `face` with no
    // darker rim.
    if (glyph.empty()) {
        GameObject* rim = Placed(image, "Badge", {0.5f, 1}, {104, 104}, {0, -58});
        AddImage(rim, face, 52);
        Logo(rim, {0, 0}, 70);
    } else {
        Badge(image, face, glyph);
    }
    Line(image, "Caption", caption, 24, kInk, {0.5f, 0}, {540, 56}, {0, 24}, true);
    return image;
}

// The hosting dialog: one of six images by the tunnel's answer, the room ID to share and, on a
// "direct" room, the address players on this network type.
void HostingDialog(HostingScreenParts& h) {
    GameObject* panel = ModalPanel(h.safeArea, HostingPanels::Name(HostingPanels::kRoomIdDialog));
    GameObject* card = PlacedCard(panel, "Card", {640, 520}, {0, 0});
    TallCard(h.tall, card, {kTallCardWidth, 560}, {0, 0});
    Line(card, "Header", "Host a room", 36, kInk, {0.5f, 1}, {560, 50}, {0, -42}, true);
    PluginController* c = h.controller;
    // The controller receives the images as a plain list, so an image's position is part of what
    // it is told. Keep the order when changing a caption or adding an image. The calls in a braced
    // list run from left to right, so the objects are also created in this order.
    c->dialogeImages = {
        DialogImage(card, HostingPanels::Name(HostingPanels::kWaitingImage), kBrass, "...", "Opening your room..."),
        DialogImage(card, HostingPanels::Name(HostingPanels::kRoomOpenImage), kGreen, "", "Your room is open!"),
        DialogImage(card, HostingPanels::Name(HostingPanels::kHotsPotImage), kRed, "!", "This connection cannot carry a room. Try another network."),
        DialogImage(card, HostingPanels::Name(HostingPanels::kServerErrorImage), kRed, "!", "The room server did not answer. Try again later."),
        DialogImage(card, HostingPanels::Name(HostingPanels::kVersionErrorImage), kRed, "!", "The room server speaks a version this game cannot use."),
        DialogImage(card, HostingPanels::Name(HostingPanels::kCallFailedImage), kRedDark, "x", "Rooms cannot be hosted on this machine."),
    };
    c->dialogTextField = Line(card, "Text_Dialog", "", 30, kInk, {0.5f, 0.5f}, {580, 90}, {0, -60}, true);
    c->lanAddressText = Line(card, "Text_LanAddress", "", 20, kMuted, {0.5f, 0.5f}, {580, 30}, {0, -128});
    // Starts hidden because only a direct room has an address to show; the other outcomes would
    // leave an empty line here.
    Hidden(&c->lanAddressText->gameObject());
    Button* close = PlacedButton(card, "BTN_Close", "CLOSE", {0.5f, 0}, {220, 66}, {0, 52}, kWood);
    Handle<GameObject> self = panel;
    OnClick(close, c, &PluginController::DialogeClose);
    OnClick(close, [self] { SetShown(self, false); });
    c->roomIdDialogPanel = panel;
    // Goes to the front because this dialog is built after the message panels and so lies over
    // them. The list has to stay in that order for the back key to close the topmost dialog first.
    h.dialogs.insert(h.dialogs.begin(), MainMenu::Overlay{panel, close});
}

// The big digits before a networked match.
GameObject* CountDown(HostingScreenParts& h) {
    GameObject* panel = ModalPanel(h.safeArea, HostingPanels::Name(HostingPanels::kCountDown));
    GameObject* card = PlacedCard(panel, "Card", {420, 320}, {0, 0});
    Line(card, "Header", "The match starts in", 30, kInk, {0.5f, 1}, {380, 44}, {0, -44}, true);
    GameObject* rim = Placed(card, "Ring", {0.5f, 0.5f}, {150, 150}, {0, -30});
    AddImage(rim, kBrassDark, 75);
    Fill(rim, "Face", kBrass, 68, 7);
    // This component sits on the hidden panel itself, so it wakes when the panel is first shown.
    // That differs from the sign-in form, which is placed beside its panel in order to be awake
    // earlier.
    auto* count = panel->AddComponent<CountDownPanel>();
    count->digits = Line(rim, "Digits", "3", 88, kInk, {0.5f, 0.5f}, {150, 110}, {0, 4}, true);
    return panel;
}

// The chat button and window of a networked game, on a canvas of their own above every screen.
void ChatLayer(HostingScreenParts& h, App& app, GameObject* root) {
    // Order 60 puts this canvas over the hosting screen at 50 and the menu at 0, so the chat stays
    // visible even over the loading screens. It hangs under the hosting root, like the other
    // hosting canvas.
    Canvas* canvas = MakeCanvas(app, "ChatCanvas", 60, root);
    GameObject* layer = &canvas->gameObject();
    // The component sits on the layer and not on the window, so hiding the window does not put it
    // to sleep and the chat button can still call Toggle on it.
    auto* chat = layer->AddComponent<ChatWindow>();
    chat->canvas = canvas;

    Button* open = MakeButton(layer, "BTN_Chat", "CHAT", 18, kBrass, kInk);
    GameObject* button = &open->gameObject();
    Place(button, {0, 1}, {72, 72}, {60, -60});
    GameObject* badge = Placed(button, "Badge", {1, 1}, {30, 30}, {-4, -4});
    AddImage(badge, kRed, 15);
    chat->badgeText = Line(badge, "Count", "", 18, kCream, {0.5f, 0.5f}, {30, 26}, {0, 1}, true);
    OnClick(open, chat, &ChatWindow::Toggle);

    GameObject* window = Placed(layer, "Window_Chat", {0, 1}, {440, 360}, {300, -220});
    GameObject* face = Card(window, "Card", kWoodDark, kCream);
    Line(face, "Header", "Room chat", 26, kInk, {0.5f, 1}, {400, 36}, {0, -26}, true);
    constexpr int rows = 7;
    for (int i = 0; i < rows; ++i) {
        // Row 0 is at -62 and row 6 at -242; the rows are 28 high and 30 apart, which leaves 2
        // units between them. `lines` is filled from top to bottom, so its index is the row's
        // place on the screen.
        Text* line = Line(face, "Line", "", 18, kInk, {0.5f, 1}, {400, 28}, {0, -62.0f - 30.0f * i});
        line->alignment = TextAnchor::MiddleLeft;
        // A row has the height of one line of text. With wrapping on, a long message would run
        // into the row below.
        line->wrap = false;
        chat->lines.push_back(line);
    }
    InputField* field = MakeInputField(face, "InputField_Chat", "Say something", 20, 120);
    Place(MenuWidgets::Rim(field), {0.5f, 0}, {290, 52}, {-62, 36});
    // The text that comes with the event is dropped, because ChatWindow::EndEdit takes none and
    // the window has the field in `inputField`.
    field->onEndEdit.AddListener(chat, [](ChatWindow& w, const std::string&) { w.EndEdit(); });
    Button* send = PlacedButton(face, "BTN_Send", "SEND", {0.5f, 0}, {110, 52}, {148, 36}, kGreen, kCream, 22);
    OnClick(send, chat, &ChatWindow::Send);

    chat->chatButton = button;
    chat->badge = badge;
    chat->window = window;
    chat->inputField = field;
    h.controller->chatWindow = chat;
}

// One labelled field of the sign-in form.
InputField* FormField(GameObject* card, const std::string& name, const std::string& label,
                      const std::string& placeholder, float y, int limit) {
    // The label spans -300 to -130 and the field -120 to 290, so 10 units stay free between them.
    // The form passes `y` in steps of 64, which leaves 12 units between fields 52 high.
    Text* l = Line(card, name + "_Label", label, kBodySize, kInk, {0.5f, 1}, {170, 52}, {-215, y}, true);
    l->alignment = TextAnchor::MiddleLeft;
    InputField* field = MakeInputField(card, name, placeholder, 24, limit);
    Place(MenuWidgets::Rim(field), {0.5f, 1}, {410, 52}, {85, y});
    return field;
}

// The tunnel account form, over the menu's waiting panel: the account's fields, the sign-up page,
// and the two ways on.
void SignInPanel(HostingScreenParts& h) {
    GameObject* panel = ModalPanel(h.safeArea, HostingPanels::Name(HostingPanels::kSignIn));
    GameObject* card = PlacedCard(panel, "Card", {700, 600}, {0, 0});
    // Beside the panel, not on it: a component on a hidden object wakes only once that is shown.
    auto* form = h.safeArea->AddComponent<SignInForm>();
    Line(card, "Header", "Tunnel account", 36, kInk, {0.5f, 1}, {620, 50}, {0, -42}, true);
    Line(card, "Body", "Sign in to host through your own tunnel account, or use one that comes with the game.",
         20, kMuted, {0.5f, 1}, {600, 56}, {0, -94});
    form->nameField = FormField(card, "InputField_Account", "Account", "Account name", -158, 64);
    form->emailField = FormField(card, "InputField_Email", "E-mail", "name@example.org", -222, 128);
    form->passwordField = FormField(card, "InputField_Password", "Password", "Password", -286, 128);
    form->tokenField = FormField(card, "InputField_Token", "Token", "Paste your auth token", -350,
                                 static_cast<int>(TunnelTokens::kLongest));
    Button* page = PlacedButton(card, "BTN_SignUpPage", "OPEN THE SIGN-UP PAGE", {0.5f, 1}, {340, 50}, {0, -418},
                                kBrass, kInk, 20);
    OnClick(page, form, &SignInForm::OpenSignUpPage);
    form->errorText = Line(card, "Text_Error", "", 18, kRedDark, {0.5f, 0}, {620, 26}, {0, 108}, true);
    Button* signIn = PlacedButton(card, "BTN_SignIn", "SIGN IN", {0.5f, 0}, {200, 68}, {-200, 52}, kGreen, kCream, 26);
    Button* without = PlacedButton(card, "BTN_NoAccount", "CONTINUE WITHOUT AN ACCOUNT", {0.5f, 0}, {380, 68},
                                   {100, 52}, kWood, kCream, 20);
    // No listener here hides the panel, unlike in the other dialogs: the form gets it as
    // `form->panel`, and each of the three ways out calls a method of the form. A new button that
    // leaves this panel should go through the form too, so that the form learns how it ended.
    OnClick(signIn, h.controller, &PluginController::DialogeClose);
    OnClick(signIn, form, &SignInForm::SignIn);
    OnClick(without, h.controller, &PluginController::DialogeClose);
    OnClick(without, form, &SignInForm::ContinueWithoutAccount);
    Button* close = PlacedButton(card, "BTN_Close", "CLOSE", {1, 1}, {130, 48}, {-85, -42}, kWood, kCream, 20);
    OnClick(close, h.controller, &PluginController::DialogeClose);
    OnClick(close, form, &SignInForm::Close);
    form->panel = panel;
    h.dialogs.insert(h.dialogs.begin(), MainMenu::Overlay{panel, close});
    h.controller->signInForm = form;
}

// Sets up the controller, the safe area and the tall layout first, then the panels, in an order
// that counts twice. Later panels are drawn over earlier ones, and each closable dialog goes to
// the front of `dialogs`. At the end that list starts with the sign-in form, the hosting dialog
// and the "match started" message, and ends with the message about a room ID that leads nowhere.
HostingScreenParts BuildHostingScreen(App& app) {
    HostingScreenParts h;
    GameObject* root = app.CreateObject(HostingPanels::kTag);
    root->tag = HostingPanels::kTag;
    h.controller = root->AddComponent<PluginController>();
    Canvas* canvas = MakeCanvas(app, HostingPanels::kCanvas, 50, root);
    canvas->fitInside = true;
    h.safeArea = Node(&canvas->gameObject(), HostingPanels::Name(HostingPanels::kSafeArea));
    h.tall = canvas->gameObject().AddComponent<TallLayout>();
    h.tall->TurnCanvas(canvas);

    SettingsToggles(h);
    VideoPanel(h);
    PluginController* c = h.controller;
    c->dialogPanel = MessagePanel(h, HostingPanels::Name(HostingPanels::kInvalidRoomId), "That room ID does not lead to a room.", "OK");
    c->lobbySearchPanel = MessagePanel(h, HostingPanels::Name(HostingPanels::kLobbySearch), "Looking for the room...", "");
    c->waitPanel = MessagePanel(h, HostingPanels::Name(HostingPanels::kWaitForPlayers), "Waiting for every player...", "");
    // The controller has no field for these four panels. They reach it through `h.dialogs`, which
    // LobbyScene::Build copies into the controller's own list, and they carry their HostingPanels
    // names.
    MessagePanel(h, HostingPanels::Name(HostingPanels::kHostLeaving), "The host has left the room.", "OK");
    MessagePanel(h, HostingPanels::Name(HostingPanels::kConnectionLost), "Your connection to the room was lost.", "OK");
    MessagePanel(h, HostingPanels::Name(HostingPanels::kRoomFull), "That room is full.", "OK");
    MessagePanel(h, HostingPanels::Name(HostingPanels::kMatchStarted), "That room's match has already started.", "OK");
    HostingDialog(h);
    SignInPanel(h);
    CountDown(h);
    // The loading screen and the curtain come last under the safe area, so they cover every panel
    // built before them. A new panel that they should hide has to be built above this line.
    GameObject* loading = LoadingScreen(h.safeArea);
    GameObject* unloading = Curtain(h.safeArea, HostingPanels::Name(HostingPanels::kUnLoadingScreen), NetworkManegerLobby::kBackToMenuLine);

    c->singlePlayerScene = SceneNames::kSinglePlayer;
    c->settings = {h.settingsButton->GetComponent<RectTransform>()};
    c->loadingScreen = loading;
    c->unLoadingScreen = unloading;
    c->panelSafeArea = h.safeArea->GetComponent<RectTransform>();
    c->canvas = canvas;
    ChatLayer(h, app, root);
    return h;
}

// --- the main menu -------------------------------------------------------------------------------

GameObject* BackButton(GameObject* panel, MainMenu* menu, std::function<void()> back) {
    // The sound comes with the button, so callers pass only what going back means on their panel.
    // Both callers pass handlers that check a handle first, since the click comes long after this
    // function has returned.
    Button* b = PlacedButton(panel, "BTN_Back", "BACK", {0, 1}, {170, 60}, {110, -48}, kWood, kCream, 22);
    OnClick(b, menu, &MainMenu::BackPressedAudio);
    OnClick(b, std::move(back));
    return &b->gameObject();
}

GameObject* StartPanel(GameObject* safeArea, MainMenu* menu) {
    GameObject* panel = Node(safeArea, "Panel_Start");
    menu->logo = Logo(panel, {0, 170}, 190);
    Title(panel, "CARROM", {0, 0}, kTitleSize);
    Line(panel, "Tagline", "Flick the striker. Pocket your pieces. Claim the queen.", 26, kCreamDark, {0.5f, 0.5f},
         {900, 40}, {0, -80});
    // The value that Option1 stands for leads out of the start state to the choice of modes; the
    // change of panels is left to the animator and its AnimatorPanels.
    Button* play = PlacedButton(panel, "BTN_Play", "PLAY", {0.5f, 0.5f}, {340, 100}, {0, -190}, kGreen, kCream, 44);
    OnClick(play, menu, &MainMenu::ButtonTransitionAudio);
    OnClick(play, menu, &MainMenu::Option1);
    Text* hint = Line(panel, "Hint", "Esc closes the game", 18, kMuted, {0.5f, 0}, {600, 30}, {0, 24});
    auto* quitHint = panel->AddComponent<QuitHint>();
    quitHint->hint = &hint->gameObject();
    quitHint->menu = menu;
    return panel;
}

void ModeButton(GameObject* card, const std::string& name, const std::string& label, const std::string& note, float y,
                Color face, MainMenu* menu, void (MainMenu::*choice)()) {
    Button* b = PlacedButton(card, name, label, {0.5f, 1}, {360, 80}, {0, y}, face, kCream, 34);
    // The note's centre lies 58 units below the button's: 40 for half the button, 13 for half the
    // note and a gap of 5. A different button height needs a new distance.
    Line(card, name + "_Note", note, 20, kMuted, {0.5f, 1}, {360, 26}, {0, y - 58});
    OnClick(b, menu, &MainMenu::ButtonCloseAudio);
    OnClick(b, menu, choice);
}

// Shared by both cards of the mode panel. Side by side, centred at -255 and 255, they leave 40
// units between them. Stacked in a tall window at 262 and -278, their height of 525 leaves 15
// between them and about as much below the header, so a taller card needs new tall offsets.
constexpr Vec2 kSoloCardSize{470, 525};

// How strong the computer plays the next match: three buttons, the chosen one lit.
void StrengthRow(GameObject* card, MainMenu* menu) {
    auto* picker = card->AddComponent<StrengthPicker>();
    constexpr std::array<const char*, 3> kLabels{"CASUAL", "CLUB", "EXPERT"};
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        // The index is turned into a float before 1 is taken away, because it is unsigned and 0 -
        // 1 would wrap to a huge number. The three buttons land at -140, 0 and 140, and being 130
        // wide they stand 10 units apart.
        const float x = (static_cast<float>(i) - 1) * 140;
        Button* b = PlacedButton(card, std::string("BTN_Strength_") + kLabels[i], kLabels[i], {0.5f, 1}, {130, 50},
                                 {x, -125}, kCreamDark, kInk, 22);
        OnClick(b, menu, &MainMenu::ButtonTransitionAudio);
        // The index is used directly as the enum's value, so the labels must stand in the same
        // order as the values of ComputerStrength. Swapping two labels alone would make the
        // buttons choose the wrong strength.
        const auto strength = static_cast<ComputerStrength>(i);
        OnClick(b, [p = Handle<StrengthPicker>(picker), strength] {
            if (StrengthPicker* sp = p.Get()) sp->Choose(strength);
        });
        // The picker keeps the buttons under the same index as the strength they choose, which
        // lets it find the one to light.
        picker->buttons[i] = b;
    }
}

GameObject* MainPanel(GameObject* safeArea, MainMenu* menu, TallLayout* tall) {
    GameObject* panel = Hidden(Node(safeArea, "Panel_Main"));
    Text* header = Line(panel, "Header", "Choose your game", 48, kCream, {0.5f, 0.5f}, {900, 70}, {0, 255}, true);
    // A tall window stacks the two cards under the header.
    RectTransform* headerRect = header->rectTransform();
    // The header's place in a tall window: 70 units high and centred at 575, it ends at 540, just
    // above the upper card's top edge at about 524.
    tall->Add(headerRect, {headerRect->anchorMin, headerRect->anchorMax, {0, 575}, {kTallCardWidth, 70}});

    GameObject* solo = PlacedCard(panel, "Card_SinglePlayer", kSoloCardSize, {-255, -45});
    TallCard(tall, solo, {kTallCardWidth, kSoloCardSize.y}, {0, 262});
    Line(solo, "Header", "Single player", 34, kInk, {0.5f, 1}, {420, 50}, {0, -40}, true);
    Line(solo, "Body", "Play against the computer", kBodySize, kMuted, {0.5f, 1}, {420, 30}, {0, -78});
    StrengthRow(solo, menu);
    ModeButton(solo, "BTN_Easy", "EASY", "the aiming line shows your shot", -210, kGreen, menu,
               &MainMenu::SinglePlayerEventEasy);
    ModeButton(solo, "BTN_Hard", "HARD", "no aiming line: trust your eye", -320, kRed, menu,
               &MainMenu::SinglePlayerEventHard);
    Button* practice = PlacedButton(solo, "BTN_Practice", "PRACTICE", {0.5f, 1}, {360, 60}, {0, -445}, kWood, kCream,
                                    28);
    Line(solo, "BTN_Practice_Note", "the table alone, no clock: R sets it back", 20, kMuted, {0.5f, 1}, {420, 26},
         {0, -497});
    OnClick(practice, menu, &MainMenu::ButtonCloseAudio);
    OnClick(practice, menu, &MainMenu::SinglePlayerEventPractice);

    GameObject* friends = PlacedCard(panel, "Card_Friends", kSoloCardSize, {255, -45});
    TallCard(tall, friends, {kTallCardWidth, kSoloCardSize.y}, {0, -278});
    Line(friends, "Header", "With friends", 34, kInk, {0.5f, 1}, {420, 50}, {0, -45}, true);
    Line(friends, "Body", "Host a room for two or four players, or join a friend's room with its ID.",
                      kBodySize, kMuted, {0.5f, 1}, {400, 90}, {0, -120});
    Button* online = PlacedButton(friends, "BTN_Online", "ONLINE", {0.5f, 1}, {360, 80}, {0, -250}, kBrass, kInk, 34);
    OnClick(online, menu, &MainMenu::ButtonTransitionAudio);
    OnClick(online, menu, &MainMenu::Option2);

    // The handler holds a handle to the menu and checks it at the click, so a click after the menu
    // is gone does nothing.
    BackButton(panel, menu, [m = Handle<MainMenu>(menu)] {
        if (MainMenu* mm = m.Get()) mm->IdlePanelAnime();
    });
    return panel;
}

// Builds the prompt, the field and the JOIN button, and the JoinLobbyMenu that serves them. The
// menu's `mainUiAnimator` must be set before this runs, because it is copied into the joining
// component here.
GameObject* RoomIdEntry(GameObject* card, MainMenu* menu) {
    GameObject* entry = Node(card, "Panel_RoomId");
    Place(entry, {0.5f, 0}, {540, 150}, {0, 200});
    Text* prompt = Label(entry, "Text_Prompt", "", 26, kInk, TextAnchor::MiddleLeft, true);
    Place(&prompt->gameObject(), {0.5f, 1}, {500, 40}, {0, -20});
    prompt->gameObject().AddComponent<TypeWritterEffect>();
    InputField* id = MakeInputField(entry, "InputField_RoomId", "6 digits or HOST:PORT", 26, kJoinEntryLimit);
    Place(MenuWidgets::Rim(id), {0.5f, 0}, {300, 66}, {-110, 40});
    Button* join = PlacedButton(entry, "BTN_Join", "JOIN", {0.5f, 0}, {180, 66}, {160, 40}, kGreen);
    // On the menu's root: the join closes this panel, and the attempt follows a second later.
    auto* joining = menu->gameObject().AddComponent<JoinLobbyMenu>();
    joining->ipAddressInputField = id;
    joining->mainUiAnimator = menu->mainUiAnimator;
    joining->reasonText = Line(entry, "Text_Reason", "", 18, kRedDark, {0.5f, 0}, {540, 26}, {0, -12}, true);
    OnClick(join, joining, &JoinLobbyMenu::JoinFromField);
    // The field keeps only what a room ID or HOST:PORT holds; a new entry clears the refusal.
    id->onValueChanged.AddListener(joining, [](JoinLobbyMenu& j, const std::string& text) {
        std::string kept;
        for (char c : text)
            if (JoinLobbyMenu::FieldTakes(c)) kept += c;
        // The text is written back only when a character was dropped, and without a notification,
        // because a normal change would call this same listener again. The filter covers pasted
        // text as well as single keys, since it goes through the whole text each time.
        if (kept != text) j.ipAddressInputField->SetTextWithoutNotify(kept);
        if (Text* reason = j.reasonText.Get()) reason->text.clear();
    });
    // Return in the field joins as the button does; a tap elsewhere only leaves the field.
    id->onEndEdit.AddListener(joining, [](JoinLobbyMenu& j, const std::string&) {
        // The event does not say why editing ended, so the characters typed in the current frame
        // are looked at: a newline among them means Return.
        const std::string& typed = Input::Of(j.app()).InputString();
        if (typed.find('\n') != std::string::npos) j.JoinFromField();
    });
    return entry;
}

// Offers hosting for two or four players, joining by room ID and the tunnel account. `signIn` has
// to exist already because the account button is bound to it, and the menu's animator must be set,
// since the room ID entry and the back button both copy it.
GameObject* PlayerCountPanel(GameObject* safeArea, MainMenu* menu, WebView* signIn, TallLayout* tall) {
    GameObject* panel = Hidden(Node(safeArea, "Panel_PlayerCount"));
    Line(panel, "Header", "Play with friends", 48, kCream, {0.5f, 0.5f}, {900, 70}, {0, 255}, true);
    GameObject* card = PlacedCard(panel, "Card", {620, 460}, {0, -40});
    TallCard(tall, card, {kTallCardWidth, 460}, {0, -40});
    Button* two = PlacedButton(card, "BTN_Host2", "HOST 2 PLAYERS", {0.5f, 1}, {270, 76}, {-140, -60}, kBrass, kInk, 24);
    Button* four = PlacedButton(card, "BTN_Host4", "HOST 4 PLAYERS", {0.5f, 1}, {270, 76}, {140, -60}, kBrass, kInk, 24);
    OnClick(two, menu, &MainMenu::ButtonCloseAudio);
    OnClick(two, menu, &MainMenu::Pressed2p);
    OnClick(four, menu, &MainMenu::ButtonCloseAudio);
    OnClick(four, menu, &MainMenu::Pressed4p);
    Line(card, "Or", "or join a friend's room", 20, kMuted, {0.5f, 1}, {560, 30}, {0, -122});
    menu->roomIdEntry = RoomIdEntry(card, menu);
    // Hosting through a tunnel service needs its token first.
    Button* account = PlacedButton(card, "BTN_TunnelAccount", "TUNNEL ACCOUNT", {0.5f, 0}, {300, 54}, {0, 46}, kWood,
                                   kCream, 22);
    OnClick(account, signIn, &WebView::OpenWebViewTapped);
    // Sets the animator's integer directly. The value kBack leads to the state kBackToMain, which
    // shows the same panel as the choice of modes but is reached by a transition of its own.
    BackButton(panel, menu, [a = menu->mainUiAnimator] {
        if (Animator* anim = a.Get()) anim->SetInteger(MainMenu::kAnimeInt, MainMenu::kBack);
    });
    return panel;
}

// The name panel offers no close button. It is hidden when SetName reports a stored name through
// `onNameStored`, so a name that is refused leaves the panel up for another try.
GameObject* NamePanel(GameObject* safeArea) {
    GameObject* panel = ModalPanel(safeArea, "Panel_SetName");
    GameObject* card = PlacedCard(panel, "Card", {600, 360}, {0, 0});
    auto* setName = panel->AddComponent<SetName>();
    Line(card, "Header", "Welcome to Carrom!", 38, kInk, {0.5f, 1}, {540, 56}, {0, -50}, true);
    Line(card, "Body", "Choose the name other players will see (" + PlayerName::Limits() + ").", 20, kMuted, {0.5f, 1},
         {540, 30}, {0, -100});
    InputField* name = MakeInputField(card, "InputField_Name", "Your name", 30, PlayerName::kLongestAccepted);
    Place(MenuWidgets::Rim(name), {0.5f, 1}, {440, 70}, {0, -170});
    Button* confirm = PlacedButton(card, "BTN_Confirm", "CONFIRM", {0.5f, 0}, {260, 76}, {0, 62}, kGreen);
    // The button starts hidden and is handed to SetName, which is then the one to bring it up.
    // Submitting the field calls the same SettingName as the button.
    Hidden(&confirm->gameObject());
    setName->nameInputField = name;
    setName->button = confirm;
    OnClick(confirm, setName, &SetName::SettingName);
    auto* entry = panel->AddComponent<NameField>();
    entry->field = name;
    entry->counter = NameCounter(card, {0.5f, 1}, {160, -218});
    // Shares its row with the counter. The hint runs from -220, the field's left end, to 100,
    // exactly where the counter's box begins, so widening either one makes them overlap.
    entry->hint = Line(card, "Text_Hint", "", 18, kRedDark, {0.5f, 1}, {320, 22}, {-60, -218});
    entry->hint->alignment = TextAnchor::MiddleLeft;
    entry->onSubmit.AddListener(setName, [](SetName& s) { s.SettingName(); });
    Handle<GameObject> self = panel;
    setName->onNameStored.AddListener([self] { SetShown(self, false); });
    return panel;
}

// Up while the tunnel account form is open over the menu.
GameObject* SignInWaitPanel(GameObject* safeArea) {
    GameObject* panel = ModalPanel(safeArea, "Panel_SignInWait");
    GameObject* card = PlacedCard(panel, "Card", {520, 200}, {0, 0});
    Line(card, "Message", "Signing in...", 32, kInk, {0.5f, 0.5f}, {460, 80}, {0, 0}, true);
    return panel;
}

// The menu's state machine: the integer kAnimeInt says where to go and the boolean kMainEnter
// whether the sign-in has reported back. The states hold no content of their own; BuildMenu ties
// each name to its panels, so a state added here needs an entry there too.
Animator* MenuAnimator(GameObject* root) {
    auto* a = root->AddComponent<Animator>();
    a->AddInteger(MainMenu::kAnimeInt, MainMenu::kIdle);
    a->AddBool(WebView::kMainEnter, false);
    for (const char* s : {LobbyScene::kStart, LobbyScene::kChooseMode, LobbyScene::kSubMenu, LobbyScene::kBackToMain,
                          LobbyScene::kSignIn, LobbyScene::kJoining})
        a->AddState(s);
    using Mode = AnimatorConditionMode;
    auto anime = [](int v) { return AnimatorCondition{MainMenu::kAnimeInt, Mode::Equals, v}; };
    a->AddTransition({"", LobbyScene::kStart, {anime(MainMenu::kIdle)}});
    // The join button on the sub menu sets the value the start panel's play button sets: from the
    // start panel it leads to the modes, from the sub menu away from every panel, so that the
    // search for the room is not shown over a choice of modes.
    a->AddTransition({LobbyScene::kStart, LobbyScene::kChooseMode, {anime(MainMenu::kOption1)}});
    a->AddTransition({LobbyScene::kSubMenu, LobbyScene::kJoining, {anime(JoinLobbyMenu::kAnimeJoin)}});
    a->AddTransition({"", LobbyScene::kSubMenu, {anime(MainMenu::kOption2)}});
    a->AddTransition({"", LobbyScene::kBackToMain, {anime(MainMenu::kBack)}});
    // The sign-in form holds the menu until it reports back through "MainEnter".
    a->AddTransition({"", LobbyScene::kSignIn, {anime(WebView::kSignInAnime), {WebView::kMainEnter, Mode::IfNot, 0}}});
    // The boolean guards both directions: the sign-in state is entered while it is false and left
    // once it is true. The integer may still hold kSignInAnime at that moment, and the true
    // boolean then keeps the form's state from being entered again at once.
    a->AddTransition({LobbyScene::kSignIn, LobbyScene::kBackToMain, {{WebView::kMainEnter, Mode::If, 0}}});
    return a;
}

void BuildMenu(App& app, PluginController* host) {
    Canvas* canvas = MakeCanvas(app, "MainUi", 0);
    // The menu's cards are laid out for a wide screen; a tall window shows them whole.
    canvas->fitInside = true;
    GameObject* root = &canvas->gameObject();
    root->tag = "MainUi";
    Planks(root);
    GameObject* safeArea = Node(root, "Panel_SafeArea");
    auto* tall = root->AddComponent<TallLayout>();
    tall->TurnCanvas(canvas);

    auto* menu = root->AddComponent<MainMenu>();
    // Set before the panels are built, because RoomIdEntry and PlayerCountPanel copy this
    // reference. Set any later, they would keep an empty one and neither joining nor going back
    // could move the menu.
    menu->mainUiAnimator = MenuAnimator(root);
    menu->canvas = canvas;
    menu->panelSafeArea = safeArea->GetComponent<RectTransform>();
    GameObject* start = StartPanel(safeArea, menu);
    GameObject* main = MainPanel(safeArea, menu, tall);
    auto* signIn = root->AddComponent<WebView>();
    GameObject* count = PlayerCountPanel(safeArea, menu, signIn, tall);
    menu->startPanel = start;
    menu->mainPanel = main;
    menu->playerCountPanel = count;
    menu->setName = NamePanel(safeArea);
    signIn->mainUi = root;
    signIn->signInWaitPanel = SignInWaitPanel(safeArea);
    // The SetName component is looked up on the panel stored just above, so the name panel has to
    // be built first.
    signIn->namePanel = menu->setName->GetComponent<SetName>();
    // The sign-in ends on this panel: its outcome is said there.
    signIn->notice = Line(main, "Text_SignInNotice", "", 22, kCream, {0.5f, 0}, {1000, 32}, {0, 30}, true);

    auto* panels = root->AddComponent<AnimatorPanels>();
    panels->animator = menu->mainUiAnimator;
    // From here on the visible panel follows the animator's state. Choosing a mode and coming back
    // to it show the same panel, while signing in and joining show none. Only the start panel is
    // built visible, which matches the idle value the animator begins with.
    panels->AddState(LobbyScene::kStart, {start});
    panels->AddState(LobbyScene::kChooseMode, {main});
    panels->AddState(LobbyScene::kSubMenu, {count});
    panels->AddState(LobbyScene::kBackToMain, {main});
    panels->AddState(LobbyScene::kSignIn, {});
    panels->AddState(LobbyScene::kJoining, {});
    menu->mainUiAnimator->onStateEnter.AddListener(menu, [](MainMenu& m, const std::string& state) {
        // The sound belongs to a panel coming up. Signing in and joining bring up none, and the
        // start panel is left silent as well, so the sound is heard on the two states of the mode
        // panel and on the friends' panel.
        if (state != LobbyScene::kStart && state != LobbyScene::kSignIn && state != LobbyScene::kJoining)
            m.PanelEnterAudio();
    });
    // The keyboard's way round the menu and the dialogs over it.
    root->AddComponent<MenuFocus>();
    // LobbyScene::Build finds the MainMenu through this reference. Without it the menu would get
    // no overlays and the controller's list of dialogs would stay empty.
    host->mainUi = root;
}

}  // namespace

void LobbyScene::Build(App& app) {
    // One batch: every component wakes with its scene references in place, also when the scene
    // is built directly rather than loaded.
    app.BeginBuild();
    GameObject* audio = app.CreateObject("AudioManeger");
    audio->AddComponent<AudioManeger>()->sounds = AudioManeger::DefaultSounds();
    audio->AddComponent<SfxSettingsListener>();
    app.CreateObject("AdsController")->AddComponent<AdsController>();
    HostingScreenParts hosting = BuildHostingScreen(app);
    BuildMenu(app, hosting.controller);
    if (auto* menu = hosting.controller->mainUi ? hosting.controller->mainUi->GetComponent<MainMenu>() : nullptr) {
        // The hosting screen's forms and dialogs lie over everything of the menu; the film opens
        // over the settings, and both over the menu's name panel.
        menu->overlays = hosting.dialogs;
        // The same dialogs go to two places in different shapes: the menu gets each panel with its
        // close button, the controller just the panels.
        for (const MainMenu::Overlay& o : hosting.dialogs) hosting.controller->dialogs.push_back(o.panel);
        // These are appended behind the dialogs because the list runs from the topmost down: the
        // film, then the settings, then the name panel. The name panel has no button to close it,
        // so its entry carries an empty one.
        menu->overlays.push_back({hosting.controller->videoPanel, hosting.closeVideo});
        menu->overlays.push_back({hosting.settingsPanel, hosting.closeSettings->GetComponent<Button>()});
        menu->overlays.push_back({menu->setName, {}});
    }
    NetworkManegerLobby* lobby = NetplayContent::BuildLobbyManager(app);
    // A room ID the join menu cannot read counts as a wrong address for the manager's panels.
    lobby->AddInvalidIpSource([app = &app](std::function<void()> wrongIp) {
        // The inner handler keeps its own copy of `wrongIp`, because the parameter is gone once
        // this function returns while the subscription lives on. The application is captured by
        // address, and the join menu's events are looked up when the manager calls this source,
        // not while the scene is built.
        return JoinLobbyMenu::S(*app).OnInvalidIp.Subscribe([wrongIp] { wrongIp(); });
    });
    app.EndBuild();
}
