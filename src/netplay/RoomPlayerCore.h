#pragma once
// A connection's player while the room is in the lobby: its name and ready state, synchronised to
// every peer, and, on the copy the local peer owns, the lobby screen (slots, ready marks, room ID,
// ready/start/difficulty buttons, rename panel, quit dialog). Other copies forward their display
// work to the local copy. The two- and four-player rooms differ only in the data of RoomShape.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Result.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/SyncVar.h"
#include "netplay/RoomNameRule.h"

class Animator;
class Button;
class Canvas;
class GameObject;
class InputField;
class NetworkManegerLobby;
class RectTransform;
class Text;

struct RoomShape {
    int slots = 2;
    // The four-player room clicks on its quit dialog's buttons and before (not after) it starts.
    bool clickOnDialog = false;
    bool clickBeforeStart = false;
};

class RoomPlayerCore : public NetworkBehaviour {
public:
    struct Statics {
        // Chat button geometry (width, x, y) once the local player shows its lobby screen.
        ClassEvent<RoomPlayerCore, int, int, int> onEnableRoomPlayer;
    };
    static Statics& S(App& app);

    static constexpr const char* kLoading = "Loading...";
    static constexpr const char* kWaiting = "Waiting for player...";
    static constexpr const char* kRoomIdPrefix = "ROOM ID:-";
    static constexpr const char* kReadyLabel = "READY";
    static constexpr const char* kNotReadyLabel = "NOT READY";
    static constexpr const char* kCopyLabel = "COPY";
    static constexpr const char* kCopiedLabel = "COPIED";
    static constexpr float kCopiedSeconds = 2.0f;
    static constexpr const char* kEasyCaption = "Easy: the aiming line shows";
    static constexpr const char* kHardCaption = "Hard: no aiming line";
    static constexpr const char* kHostMark = "host";
    static constexpr const char* kYouMark = "you";
    static constexpr const char* kWhiteSide = "white side";
    static constexpr const char* kBlackSide = "black side";

    explicit RoomPlayerCore(RoomShape shape) : shape_(shape) {}

    // --- scene references, set by the template ------------------------------------------------
    Handle<Animator> dialogeButtonAnime;
    Handle<GameObject> dialogPanel;
    Handle<GameObject> lobbyUi;
    std::vector<Handle<Text>> playerNameTexts;
    Handle<Text> roomIdText;
    std::vector<Handle<GameObject>> ReadyImages;
    std::vector<Handle<GameObject>> NotReadyImages;
    Handle<Button> startGameButton;
    Handle<Button> easyMode;
    Handle<Button> hardMode;
    Handle<GameObject> roomIdTextObj;
    Handle<RectTransform> chatButton;
    Handle<RectTransform> panelSafeArea;
    Handle<Canvas> canvas;
    Handle<GameObject> renamePanel;
    Handle<InputField> nameInputField;
    Handle<GameObject> setName;
    Handle<Button> readyButton;
    // Additions to the screen; each may be absent. Per slot, who the player is: host, you, side.
    std::vector<Handle<Text>> roleTexts;
    // The ready button's own label: READY, or NOT READY once this player is marked ready.
    Handle<Text> readyLabel;
    // What the leader chose, in words, on every screen; and, for the others, the choice itself.
    Handle<Text> difficultyCaption;
    Handle<GameObject> difficultyLabelObj;
    Handle<Text> difficultyLabel;
    // Puts the room ID on the clipboard; its label says when it did.
    Handle<Button> copyRoomIdButton;
    Handle<Text> copyRoomIdLabel;

    SyncVar<std::string> DisplayName{this, kLoading, &RoomPlayerCore::HandDisplayNameChanged};
    SyncVar<bool> IsReady{this, false, &RoomPlayerCore::HandleReadyStatusChanged};
    // The owning connection's number, set by the server: 0 is the host; in a four-player room it
    // is also the seat (seats 0 and 2 play white, 1 and 3 black). -1 until the server sets it.
    SyncVar<int> ConnectionNumber{this, -1, &RoomPlayerCore::HandleConnectionNumberChanged};

    Command<std::string> CmdSetDisplayName{this, "CmdSetDisplayName", &RoomPlayerCore::SetDisplayNameOnServer,
                                           {MostBytes{RoomNameRule::kMostNameBytes}}};
    Command<> CmdReadyUp{this, "CmdReadyUp", &RoomPlayerCore::ReadyUpOnServer};
    Command<> CmdStartGame{this, "CmdStartGame", &RoomPlayerCore::StartGameOnServer};
    Command<> CmdEasyMode{this, "CmdEasyMode", &RoomPlayerCore::EasyModeOnServer};
    Command<> CmdHardMode{this, "CmdHardMode", &RoomPlayerCore::HardModeOnServer};
    ClientRpc<bool> RpcSetDificulty{this, "RpcSetDificulty", &RoomPlayerCore::SetDificulty};
    // To one newcomer: the difficulty the leader chose before it came (no click).
    TargetRpc<bool> TargetSetDificulty{this, "TargetSetDificulty", &RoomPlayerCore::ApplyDificulty};
    // To one player whose name the host refused.
    TargetRpc<> TargetRename{this, "TargetRename", &RoomPlayerCore::ShowRenamePanel};

    const RoomShape& Shape() const { return shape_; }
    bool isLeaderOnServer() const { return isLeader_; }
    void IsLeader(bool leader);
    void HandleReadyToStart(bool readyToStart);
    void CheckCommonName(const std::string& passedName);
    void ReName();
    void UpdateDisplay();
    void UpdateDificulty(bool mode);
    void QuitButton();
    void NoButton();
    void DissapearDialog();
    void Quit();
    void PanelSounds();
    // Bound to the COPY button beside the room ID.
    void CopyRoomId();
    // The room ID this screen shows (the hosted one, or the one typed to join), empty if none.
    const std::string& ShownRoomId() const { return shownRoomId_; }
    // Bound to the screen's buttons. A press after the player was replaced (a second press on
    // start while the match loads) sends nothing: a command on an object the peer no longer owns
    // would cost it its connection.
    void ReadyPressed() { if (isOwned()) CmdReadyUp(); }
    void StartPressed() { if (isOwned()) CmdStartGame(); }
    void EasyPressed() { if (isOwned()) CmdEasyMode(); }
    void HardPressed() { if (isOwned()) CmdHardMode(); }

    // What the local player's screen shows in each slot: the name line and which mark is up.
    struct SlotView {
        std::string name;
        bool ready = false;
        bool notReady = false;
        // "host, you, white side": the marks of who plays there (empty for an empty slot).
        std::string role;
    };
    std::vector<SlotView> DisplayedSlots() const;
    // The host's check of a name for this player: fine when accepted, else why not.
    Status CheckName(const std::string& name) const;

    NetworkManegerLobby* Room();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnStartLocalPlayer() override;

private:
    void HandDisplayNameChanged(const std::string& was, const std::string& now);
    void HandleReadyStatusChanged(bool was, bool now);
    void HandleConnectionNumberChanged(int was, int now);
    // The caption, and on a screen that does not choose, the label of the leader's choice.
    void ShowDifficulty(bool easy);
    void ShowRoomId(const std::string& id);
    // Where each room player sits on this screen: in a four-player room at its seat, where known.
    std::vector<RoomPlayerCore*> SlotOrder();
    void SetDisplayNameOnServer(const std::string& name);
    void ReadyUpOnServer();
    void StartGameOnServer();
    void EasyModeOnServer();
    void HardModeOnServer();
    void ChooseDifficultyOnServer(bool easy);
    void SetDificulty(bool mode);
    void ApplyDificulty(bool mode);
    void ShowRenamePanel();
    void PublishChatGeometry();
    void LeaveRoomList();
    // The local player's copy on this peer, or nullptr.
    RoomPlayerCore* LocalCopy();

    RoomShape shape_;
    bool isLeader_ = false;
    std::string shownRoomId_;
    Handle<NetworkManegerLobby> room_;
    Subscription disconnected_;
};
