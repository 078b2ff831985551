#include "scenes/RoomPlayerTemplate.h"

#include <string>

#include "frontend/MenuStyle.h"
#include "frontend/MenuWidgets.h"
#include "frontend/TallLayout.h"
#include "model/PlayerName.h"
#include "netplay/Room2PlayerLobby.h"
#include "netplay/Room4playerLobby.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace {

using namespace MenuStyle;
using namespace MenuWidgets;

constexpr float kSlotHeight = 66;
constexpr float kSlotGap = 10;
constexpr float kSlotWidth = 560;
constexpr float kRound = 1000;

// A pill-shaped mark beside a slot's name.
GameObject* Mark(GameObject* slot, const std::string& name, const std::string& label, Color face, Color ink) {
    GameObject* mark = Placed(slot, name, {1, 0.5f}, {150, 40}, {-90, 0});
    AddImage(mark, face, kRound);
    Label(mark, "Label", label, 20, ink, TextAnchor::MiddleCenter, true);
    return Hidden(mark);
}

// In a tall window the slots widen with their card.
constexpr float kTallCardWidth = 690;
constexpr float kTallSlotWidth = 650;

void Slots(GameObject* card, RoomPlayerCore* room, int slots, TallLayout* tall) {
    Line(card, "Header", "Players", 34, kInk, {0.5f, 1}, {500, 50}, {0, -40}, true);
    for (int i = 0; i < slots; ++i) {
        const float y = -100 - i * (kSlotHeight + kSlotGap) - kSlotHeight / 2;
        GameObject* slot = Placed(card, "Slot_" + std::to_string(i), {0.5f, 1}, {kSlotWidth, kSlotHeight}, {0, y});
        tall->Add(slot->GetComponent<RectTransform>(), {{0.5f, 1}, {0.5f, 1}, {0, y}, {kTallSlotWidth, kSlotHeight}});
        AddImage(slot, kCreamDark, 14);
        GameObject* number = Placed(slot, "Number", {0, 0.5f}, {46, 46}, {36, 0});
        // The four-player room plays in two teams across the board: seats 0 and 2 white, 1 and 3 black.
        const bool black = slots == 4 && i % 2 == 1, white = slots == 4 && i % 2 == 0;
        AddImage(number, black ? kBlackPiece : white ? kWhitePiece : kWood, kRound);
        Label(number, "Label", std::to_string(i + 1), 24, white ? kInk : kCream, TextAnchor::MiddleCenter, true);
        Text* name = Line(slot, "Text_Name", RoomPlayerCore::kWaiting, 26, kInk, {0, 0.5f}, {300, 34}, {220, 10}, true);
        name->alignment = TextAnchor::MiddleLeft;
        Text* role = Line(slot, "Text_Role", "", 16, kMuted, {0, 0.5f}, {300, 22}, {220, -19});
        role->alignment = TextAnchor::MiddleLeft;
        room->playerNameTexts.emplace_back(name);
        room->roleTexts.emplace_back(role);
        room->ReadyImages.emplace_back(Mark(slot, "Image_Ready", "READY", kGreen, kCream));
        room->NotReadyImages.emplace_back(Mark(slot, "Image_NotReady", "NOT READY", kMuted, kCream));
    }
}

void Controls(GameObject* card, RoomPlayerCore* room) {
    Line(card, "Header", "Difficulty", 30, kInk, {0.5f, 1}, {320, 44}, {0, -40}, true);
    Button* easy = PlacedButton(card, "BTN_Easy", "EASY", {0.5f, 1}, {150, 64}, {-82, -110}, kGreen, kCream, 26);
    Button* hard = PlacedButton(card, "BTN_Hard", "HARD", {0.5f, 1}, {150, 64}, {82, -110}, kRed, kCream, 26);
    // The chosen one cannot be pressed again, yet shows in full colour: chosen, not disabled.
    easy->disabledColor = Color::White();
    hard->disabledColor = Color::White();
    // What the others see instead of the buttons: the leader's choice.
    GameObject* chosen = Hidden(Placed(card, "Panel_Difficulty", {0.5f, 1}, {314, 64}, {0, -110}));
    AddImage(chosen, kWoodDark, kRound);
    room->difficultyLabel = Label(chosen, "Text_Difficulty", "EASY", 28, kBrass, TextAnchor::MiddleCenter, true);
    room->difficultyLabelObj = chosen;
    room->difficultyCaption =
        Line(card, "DifficultyNote", RoomPlayerCore::kEasyCaption, 18, kMuted, {0.5f, 1}, {340, 26}, {0, -160});
    Button* ready = PlacedButton(card, "BTN_Ready", RoomPlayerCore::kReadyLabel, {0.5f, 0}, {314, 76}, {0, 150}, kGreen,
                                 kCream, 32);
    Button* start = PlacedButton(card, "BTN_Start", "START", {0.5f, 0}, {314, 76}, {0, 60}, kBrass, kInk, 32);
    // Usable once a name is accepted (ready) and once the room is full and ready (start).
    ready->interactable = false;
    start->interactable = false;
    Hidden(&start->gameObject());
    room->easyMode = easy;
    room->hardMode = hard;
    room->readyButton = ready;
    room->readyLabel = ready->gameObject().GetComponentInChildren<Text>(true);
    room->startGameButton = start;
    OnClick(easy, room, &RoomPlayerCore::EasyPressed);
    OnClick(hard, room, &RoomPlayerCore::HardPressed);
    OnClick(ready, room, &RoomPlayerCore::ReadyPressed);
    OnClick(start, room, &RoomPlayerCore::StartPressed);
}

void RenamePanel(GameObject* area, RoomPlayerCore* room) {
    GameObject* panel = ModalPanel(area, "Panel_Rename");
    GameObject* card = PlacedCard(panel, "Card", {600, 340}, {0, 0});
    Line(card, "Header", "That name is taken", 34, kInk, {0.5f, 1}, {540, 50}, {0, -46}, true);
    Line(card, "Body", "Pick another one (" + PlayerName::Limits() + ").", 20, kMuted, {0.5f, 1}, {540, 30}, {0, -92});
    InputField* field = MakeInputField(card, "InputField_Name", "New name", 28, PlayerName::kLongestAccepted);
    Place(Rim(field), {0.5f, 1}, {440, 66}, {0, -160});
    Button* confirm = PlacedButton(card, "BTN_SetName", "USE THIS NAME", {0.5f, 0}, {300, 72}, {0, 58}, kGreen, kCream, 26);
    Hidden(&confirm->gameObject());
    room->renamePanel = panel;
    room->nameInputField = field;
    room->setName = &confirm->gameObject();
    OnClick(confirm, room, &RoomPlayerCore::ReName);
    // Closed here on a click; if the host refuses the name too, it opens again.
    Handle<GameObject> self = panel;
    OnClick(confirm, [self] { SetShown(self, false); });
}

void QuitDialog(GameObject* area, RoomPlayerCore* room) {
    GameObject* panel = ModalPanel(area, "Panel_Quit");
    GameObject* card = PlacedCard(panel, "Card", {560, 280}, {0, 0});
    auto* anime = card->AddComponent<Animator>();
    anime->AddInteger("DialogeButton", 0);
    Line(card, "Message", "Leave the room?", 34, kInk, {0.5f, 0.5f}, {480, 60}, {0, 50}, true);
    Button* yes = PlacedButton(card, "BTN_Yes", "LEAVE", {0.5f, 0}, {200, 70}, {-115, 60}, kRed, kCream, 26);
    Button* no = PlacedButton(card, "BTN_No", "STAY", {0.5f, 0}, {200, 70}, {115, 60}, kGreen, kCream, 26);
    OnClick(yes, room, &RoomPlayerCore::QuitButton);
    OnClick(no, room, &RoomPlayerCore::NoButton);
    room->dialogPanel = panel;
    room->dialogeButtonAnime = anime;

    Button* leave = PlacedButton(area, "BTN_Leave", "LEAVE", {0, 1}, {170, 60}, {110, -48}, kWood, kCream, 22);
    Handle<GameObject> dialog = panel;
    OnClick(leave, room, &RoomPlayerCore::PanelSounds);
    OnClick(leave, [dialog] { SetShown(dialog, true); });
}

template <class Room>
GameObject* Build(App& app, const char* templateName, int slots) {
    GameObject* root = app.CreateObject(templateName);
    root->AddComponent<NetworkIdentity>()->templateName = templateName;
    auto* room = root->AddComponent<Room>();

    Canvas* canvas = MakeCanvas(app, "Canvas", RoomPlayerTemplate::kCanvasSortOrder, root);
    canvas->fitInside = true;
    GameObject* ui = Hidden(Node(&canvas->gameObject(), "Panel_Lobby"));
    Fill(ui, "Backdrop", kBackdrop);
    GameObject* area = Node(ui, "Panel_SafeArea");
    room->lobbyUi = ui;
    room->canvas = canvas;
    room->panelSafeArea = area->GetComponent<RectTransform>();

    auto* tall = canvas->gameObject().AddComponent<TallLayout>();
    tall->TurnCanvas(canvas);
    const std::string title = slots == 2 ? "Room for two" : "Room for four";
    Text* header = Line(area, "Header", title, 48, kCream, {0.5f, 1}, {700, 70}, {0, -50}, true);
    GameObject* roomId = Hidden(Placed(area, "Panel_RoomId", {0.5f, 1}, {520, 50}, {0, -110}));
    // A tall window has the leave and settings buttons on the top row, the title under them.
    constexpr float kTallHeader = -125, kTallRoomId = -190;
    RectTransform* headerRect = header->rectTransform();
    tall->Add(headerRect, {headerRect->anchorMin, headerRect->anchorMax, {0, kTallHeader}, headerRect->sizeDelta});
    RectTransform* roomIdRect = roomId->GetComponent<RectTransform>();
    tall->Add(roomIdRect, {roomIdRect->anchorMin, roomIdRect->anchorMax, {0, kTallRoomId}, roomIdRect->sizeDelta});
    AddImage(roomId, kWoodDark, kRound);
    room->roomIdText = Label(roomId, "Text_RoomId", RoomPlayerCore::kRoomIdPrefix, 24, kBrass, TextAnchor::MiddleCenter, true);
    Place(&room->roomIdText->gameObject(), {0, 0.5f}, {380, 46}, {200, 0});
    Button* copy = PlacedButton(roomId, "BTN_CopyRoomId", RoomPlayerCore::kCopyLabel, {1, 0.5f}, {120, 40}, {-66, 0},
                                kBrass, kInk, 20);
    room->copyRoomIdButton = copy;
    room->copyRoomIdLabel = copy->gameObject().GetComponentInChildren<Text>(true);
    OnClick(copy, room, &RoomPlayerCore::CopyRoomId);
    room->roomIdTextObj = roomId;

    const float cardHeight = 130 + slots * (kSlotHeight + kSlotGap);
    GameObject* players = PlacedCard(area, "Card_Players", {620, cardHeight}, {-200, -40});
    Slots(players, room, slots, tall);
    GameObject* controls = PlacedCard(area, "Card_Controls", {380, 420}, {330, -40});
    Controls(controls, room);
    // A tall window stacks the two cards under the room ID, each as wide as the window allows.
    constexpr float kTallTop = 240, kTallGap = 20;
    tall->Add(CardRect(players),
              {{0.5f, 1}, {0.5f, 1}, {0, -(kTallTop + cardHeight / 2)}, {kTallCardWidth, cardHeight}});
    tall->Add(CardRect(controls),
              {{0.5f, 1}, {0.5f, 1}, {0, -(kTallTop + cardHeight + kTallGap + 210)}, {kTallCardWidth, 420}});
    Line(area, "Hint", "Everyone marks READY, then the host presses START.", 20, kCreamDark, {0.5f, 0}, {900, 30},
         {0, 28});

    // The chat window reads this placeholder's size and its distances from the screen's left and
    // top edges, so it sits at the top left, under the leave button.
    GameObject* chat = Placed(area, "ChatButton", {0, 1}, {90, 90}, {70, -150});
    room->chatButton = chat->GetComponent<RectTransform>();
    // In a tall window the title takes that place: the chat sits on the top row, beside leave.
    tall->Add(room->chatButton.Get(), {{0, 1}, {0, 1}, {255, -46}, {80, 80}});
    RenamePanel(area, room);
    QuitDialog(area, room);
    return root;
}

}  // namespace

void RoomPlayerTemplate::Register(App& app) {
    app.TemplatesRegistry().Register(kRoom2PlayerLobby,
                                     [](App& a) { return Build<Room2PlayerLobby>(a, kRoom2PlayerLobby, 2); });
    app.TemplatesRegistry().Register(kRoom4playerLobby,
                                     [](App& a) { return Build<Room4playerLobby>(a, kRoom4playerLobby, 4); });
}
