#include "netplay/RoomPlayerCore.h"

#include <cmath>
#include <cstdlib>

#include "model/HostingScreen.h"
#include "model/PlayerName.h"
#include "model/SoundPlayer.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomNameRule.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkServer.h"
#include "platform/render/Clipboard.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace {

constexpr Color kChosen = Color::White();
constexpr Color kOffered{0.5f, 0.5f, 0.5f, 1};

void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

void ShowButton(const Handle<Button>& b, bool shown) {
    if (Button* g = b.Get()) g->gameObject().SetActive(shown);
}

// The tint is multiplied into the button's own colours as it is drawn: white shows the button as
// the template paints it, grey dims it. Writing the colour itself would paint a chosen button white.
void Tint(const Handle<Button>& b, Color c) {
    if (Button* button = b.Get()) button->normalColor = c;
}

void Interactable(const Handle<Button>& b, bool on) {
    if (Button* button = b.Get()) button->interactable = on;
}

void SetText(const Handle<Text>& t, const std::string& text) {
    if (Text* x = t.Get()) x->text = text;
}

}  // namespace

RoomPlayerCore::Statics& RoomPlayerCore::S(App& app) { return app.Statics<Statics>(); }

NetworkManegerLobby* RoomPlayerCore::Room() {
    if (!room_) room_ = NetworkManegerLobby::Of(app());
    return room_.Get();
}

RoomPlayerCore* RoomPlayerCore::LocalCopy() {
    if (isLocalPlayer()) return this;
    NetworkManegerLobby* room = Room();
    if (!room) return nullptr;
    for (const auto& h : room->RoomList(shape_.slots))
        if (RoomPlayerCore* p = h.Get(); p && p->isLocalPlayer()) return p;
    return nullptr;
}

// --- server side -----------------------------------------------------------------------------

void RoomPlayerCore::IsLeader(bool leader) {
    isLeader_ = leader;
    ShowButton(startGameButton, leader);
    Interactable(hardMode, true);
    ShowButton(hardMode, true);
    Tint(hardMode, kOffered);
    // Easy is the room's first choice: its button shows chosen from the start.
    if (leader) {
        Interactable(easyMode, false);
        Tint(easyMode, kChosen);
    }
}

void RoomPlayerCore::HandleReadyToStart(bool readyToStart) {
    if (isLeader_) Interactable(startGameButton, readyToStart);
}

Status RoomPlayerCore::CheckName(const std::string& name) const {
    if (Status shown = RoomNameRule::Check(name); !shown) return shown;
    auto* self = const_cast<RoomPlayerCore*>(this);
    if (NetworkManegerLobby* room = self->Room())
        for (RoomPlayerCore* p : room->ServerRoom())
            if (p != this && p->DisplayName.Value() == name) return Status::Failure("a name another player has");
    return Status::Success();
}

void RoomPlayerCore::SetDisplayNameOnServer(const std::string& name) {
    // The joining peer checked the name against what it saw; the host checks against what is.
    if (const Status accepted = CheckName(name); !accepted) {
        Log::Info("Refused {} for the player of connection {}", accepted.Error(), netIdentity()->ownerConnectionId());
        TargetRename();
        return;
    }
    DisplayName = name;
}

void RoomPlayerCore::ReadyUpOnServer() {
    IsReady = !IsReady.Value();
    PlaySound(app(), "ButtonClick", 0.1f);
    if (NetworkManegerLobby* room = Room()) room->NotifyPlayersOfReadyState();
}

void RoomPlayerCore::StartGameOnServer() {
    NetworkManegerLobby* room = Room();
    if (!room) return;
    const std::vector<RoomPlayerCore*> players = room->ServerRoom();
    if (players.empty() || players.front() != this) return;
    if (shape_.clickBeforeStart) PlaySound(app(), "ButtonClick", 0.1f);
    room->StartGame();
    if (!shape_.clickBeforeStart) PlaySound(app(), "ButtonClick", 0.1f);
}

void RoomPlayerCore::ChooseDifficultyOnServer(bool easy) {
    if (!isLeader_) {
        Log::Warn("Only the room's leader chooses the difficulty; connection {} tried",
                  netIdentity()->ownerConnectionId());
        return;
    }
    Tint(hardMode, easy ? kOffered : kChosen);
    Tint(easyMode, easy ? kChosen : kOffered);
    Interactable(easyMode, !easy);
    Interactable(hardMode, easy);
    if (NetworkManegerLobby* room = Room()) room->SetServerEasyMode(easy);
    RpcSetDificulty(easy);
}

void RoomPlayerCore::EasyModeOnServer() { ChooseDifficultyOnServer(true); }
void RoomPlayerCore::HardModeOnServer() { ChooseDifficultyOnServer(false); }

// --- every client ----------------------------------------------------------------------------

void RoomPlayerCore::SetDificulty(bool mode) {
    PlaySound(app(), "ButtonClick", 0.1f);
    ApplyDificulty(mode);
}

void RoomPlayerCore::ApplyDificulty(bool mode) {
    HostingScreen::S(app()).showProjectile = mode;
    if (!app().Service<NetworkServer>().active())
        UpdateDificulty(mode);
    else if (RoomPlayerCore* local = LocalCopy())
        local->ShowDifficulty(mode);
}

void RoomPlayerCore::UpdateDificulty(bool mode) {
    RoomPlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->UpdateDificulty(mode);
    ShowDifficulty(mode);
}

void RoomPlayerCore::ShowDifficulty(bool easy) {
    SetText(difficultyCaption, easy ? kEasyCaption : kHardCaption);
    // Only the leader chooses; everyone else reads the choice, not a lone button.
    if (app().Service<NetworkServer>().active()) return;
    if (!difficultyLabelObj) {
        // A screen without the label keeps the button of the current choice.
        ShowButton(hardMode, !easy);
        ShowButton(easyMode, easy);
        return;
    }
    ShowButton(hardMode, false);
    ShowButton(easyMode, false);
    Show(difficultyLabelObj, true);
    SetText(difficultyLabel, easy ? "EASY" : "HARD");
}

void RoomPlayerCore::ShowRoomId(const std::string& id) {
    shownRoomId_ = id;
    Show(roomIdTextObj, true);
    SetText(roomIdText, std::string(kRoomIdPrefix) + id);
    SetText(copyRoomIdLabel, kCopyLabel);
    if (Button* b = copyRoomIdButton.Get()) b->gameObject().SetActive(!id.empty());
}

void RoomPlayerCore::CopyRoomId() {
    if (shownRoomId_.empty()) return;
    PlaySound(app(), "ButtonClick", 0.1f);
    app().Service<Clipboard>().SetText(shownRoomId_);
    SetText(copyRoomIdLabel, kCopiedLabel);
    Log::Info("The room ID is on the clipboard");
    // The button offers itself again for the next copy.
    Invoke([this] { SetText(copyRoomIdLabel, kCopyLabel); }, kCopiedSeconds, "CopyLabel");
}

void RoomPlayerCore::ShowRenamePanel() {
    RoomPlayerCore* local = LocalCopy();
    if (!local) return;
    Show(local->renamePanel, true);
    Interactable(local->readyButton, false);
}

void RoomPlayerCore::CheckCommonName(const std::string& passedName) {
    RoomPlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->CheckCommonName(passedName);
    if (NetworkManegerLobby* room = Room())
        for (const auto& h : room->RoomList(shape_.slots))
            // Its own name is no clash: a room back in its lobby gives each player its name at once.
            if (RoomPlayerCore* p = h.Get(); p && p != this && p->DisplayName.Value() == passedName) {
                Show(renamePanel, true);
                return;
            }
    app().Prefs().SetString(PlayerName::kNameKey, passedName);
    gameObject().name = passedName;
    Interactable(readyButton, true);
    CmdSetDisplayName(passedName);
}

void RoomPlayerCore::ReName() {
    PlaySound(app(), "ButtonClick", 0.1f);
    InputField* field = nameInputField.Get();
    CheckCommonName(field ? field->text() : std::string());
}

std::vector<RoomPlayerCore*> RoomPlayerCore::SlotOrder() {
    std::vector<RoomPlayerCore*> slots(playerNameTexts.size(), nullptr);
    NetworkManegerLobby* room = Room();
    if (!room) return slots;
    std::vector<RoomPlayerCore*> unseated;
    for (const auto& h : room->RoomList(shape_.slots)) {
        RoomPlayerCore* p = h.Get();
        if (!p) continue;
        // Four players sit in connection-number order, so the slot shows the side it plays.
        const int seat = p->ConnectionNumber.Value();
        if (shape_.slots == 4 && seat >= 0 && seat < static_cast<int>(slots.size()) && !slots[seat])
            slots[static_cast<std::size_t>(seat)] = p;
        else
            unseated.push_back(p);
    }
    std::size_t free = 0;
    for (RoomPlayerCore* p : unseated) {
        while (free < slots.size() && slots[free]) ++free;
        if (free >= slots.size()) break;
        slots[free] = p;
    }
    return slots;
}

void RoomPlayerCore::UpdateDisplay() {
    RoomPlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->UpdateDisplay();
    SetText(readyLabel, IsReady.Value() ? kNotReadyLabel : kReadyLabel);
    const std::vector<RoomPlayerCore*> slots = SlotOrder();
    for (std::size_t i = 0; i < playerNameTexts.size(); ++i) {
        RoomPlayerCore* p = slots[i];
        SetText(playerNameTexts[i], p ? p->DisplayName.Value() : kWaiting);
        const bool ready = p && p->IsReady.Value();
        if (i < ReadyImages.size()) Show(ReadyImages[i], p && ready);
        if (i < NotReadyImages.size()) Show(NotReadyImages[i], p && !ready);
        if (i >= roleTexts.size()) continue;
        std::string role;
        auto mark = [&role](const char* word) { role += (role.empty() ? "" : ", ") + std::string(word); };
        if (p && p->ConnectionNumber.Value() == 0) mark(kHostMark);
        if (p && p->isLocalPlayer()) mark(kYouMark);
        if (shape_.slots == 4) mark(i % 2 == 0 ? kWhiteSide : kBlackSide);
        SetText(roleTexts[i], role);
    }
}

std::vector<RoomPlayerCore::SlotView> RoomPlayerCore::DisplayedSlots() const {
    std::vector<SlotView> out;
    for (std::size_t i = 0; i < playerNameTexts.size(); ++i) {
        SlotView v;
        if (Text* t = playerNameTexts[i].Get()) v.name = t->text;
        if (i < ReadyImages.size())
            if (GameObject* g = ReadyImages[i].Get()) v.ready = g->activeSelf();
        if (i < NotReadyImages.size())
            if (GameObject* g = NotReadyImages[i].Get()) v.notReady = g->activeSelf();
        if (i < roleTexts.size())
            if (Text* t = roleTexts[i].Get()) v.role = t->text;
        out.push_back(v);
    }
    return out;
}

void RoomPlayerCore::HandDisplayNameChanged(const std::string&, const std::string&) { UpdateDisplay(); }
void RoomPlayerCore::HandleReadyStatusChanged(bool, bool) { UpdateDisplay(); }
void RoomPlayerCore::HandleConnectionNumberChanged(int, int) { UpdateDisplay(); }

// --- dialogs ---------------------------------------------------------------------------------

void RoomPlayerCore::QuitButton() {
    if (shape_.clickOnDialog) PlaySound(app(), "ButtonClick", 0.1f);
    if (Animator* a = dialogeButtonAnime.Get()) a->SetInteger("DialogeButton", 1);
    Invoke([this] { Quit(); }, 1.0f, "Quit");
}

void RoomPlayerCore::NoButton() {
    if (shape_.clickOnDialog) PlaySound(app(), "ButtonClick", 0.1f);
    if (Animator* a = dialogeButtonAnime.Get()) a->SetInteger("DialogeButton", 2);
    Invoke([this] { DissapearDialog(); }, 1.0f, "DissapearDialog");
}

void RoomPlayerCore::DissapearDialog() { Show(dialogPanel, false); }

void RoomPlayerCore::Quit() {
    if (GameObject* d = dialogPanel.Get(); d && d->activeSelf()) d->SetActive(false);
    NetworkManegerLobby* room = Room();
    if (!room) return;
    NetworkServer& server = app().Service<NetworkServer>();
    NetworkClient& client = app().Service<NetworkClient>();
    if (server.active() && client.connected())
        room->StopHost();
    else if (client.connected())
        room->StopClient();
    else if (server.active())
        room->StopServer();
}

void RoomPlayerCore::PanelSounds() { PlaySound(app(), "DialogButtons", 0.2f); }

// --- lifecycle -------------------------------------------------------------------------------

void RoomPlayerCore::OnEnable() {
    if (RectTransform* panel = panelSafeArea.Get()) SafeArea::Fit(*panel, canvas.Get());
    disconnected_ = NetworkManegerLobby::S(app()).OnClientDisConnected.Subscribe([this] {
        LeaveRoomList();
        app().Destroy(&gameObject());
    });
}

void RoomPlayerCore::OnDisable() { disconnected_ = {}; }

void RoomPlayerCore::Update() {
    GameObject* panel = renamePanel.Get();
    if (!panel || !panel->activeSelf()) return;
    InputField* field = nameInputField.Get();
    Show(setName, field && PlayerName::Acceptable(field->text()));
}

void RoomPlayerCore::LeaveRoomList() {
    NetworkManegerLobby* room = Room();
    if (!room) return;
    auto& list = room->RoomList(shape_.slots);
    std::erase_if(list, [this](const Handle<RoomPlayerCore>& h) { return h.Get() == this; });
    // The local copy may be the one leaving: refresh through whoever is left.
    if (!list.empty()) {
        if (RoomPlayerCore* other = list.front().Get()) other->UpdateDisplay();
    }
}

void RoomPlayerCore::OnStartClient() {
    if (NetworkManegerLobby* room = Room()) room->RoomList(shape_.slots).push_back(Handle<RoomPlayerCore>(this));
    UpdateDisplay();
}

void RoomPlayerCore::OnStopClient() {
    LeaveRoomList();
    app().Destroy(&gameObject());
}

void RoomPlayerCore::PublishChatGeometry() {
    RectTransform* chat = chatButton.Get();
    Canvas* firstCanvas = gameObject().GetComponentInChildren<Canvas>(true);
    if (!chat || !firstCanvas) return;
    const float s = firstCanvas->ScaleFactor();
    const float w = chat->sizeDelta.x, h = chat->sizeDelta.y;
    const Vec2 a = chat->anchoredPosition;
    S(app()).onEnableRoomPlayer.Raise(static_cast<int>(s * w), static_cast<int>(s * (std::fabs(a.x) - w / 2)),
                                      static_cast<int>(s * (std::fabs(a.y) - h / 2)));
}

void RoomPlayerCore::OnStartLocalPlayer() {
    const std::string stored = app().Prefs().GetString(PlayerName::kNameKey);
    gameObject().name = stored;
    CheckCommonName(stored);
    Show(lobbyUi, true);
    // The others may have come before it, named already (a room back in its lobby): the screen
    // shows them now, not at the next change.
    UpdateDisplay();
    HostingScreen::S(app()).showProjectile = true;
    ShowDifficulty(true);
    if (app().Service<NetworkServer>().active()) {
        HostingScreen* screen = HostingScreen::Of(app());
        ShowRoomId(screen ? screen->RoomId() : "");
    } else {
        // A joiner shows the ID it came in with, so it can bring others too.
        ShowRoomId(HostingScreen::S(app()).joinedRoomId);
        if (HostingScreen* screen = HostingScreen::Of(app())) screen->LobbySearchClose();
    }
    PublishChatGeometry();
}
