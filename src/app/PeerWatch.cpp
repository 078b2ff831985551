/*
 * Follows this peer's screens and turns them into log lines and one exit code. Match news arrives
 * through subscriptions, while the room, panels, lobby and match scene are polled each frame in
 * Update. Both paths end a stay through Finish, after which Update only looks for the menu or a
 * return to the lobby, until NewRoom or NextMatch resets the state. The log and the bot are each
 * optional, and the state advances without them where it matters to the run.
 */
#include "app/PeerWatch.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/PeerLog.h"
#include "hosting/os/LanAddress.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Button.h"
#include "scenes/SceneNames.h"

namespace {

// The panels after which this peer is out of the room, with the exit code that says how.
int ExitCodeAfter(const std::string& panel) {
    // Host leaving and a lost connection are ordinary ends with code 0. Any other watched panel,
    // such as a full room, gives 1, which makes PeerRounds report itself done without entering
    // another room.
    return panel == HostingPanels::NameOf(HostingPanels::kHostLeaving) ||
                   panel == HostingPanels::NameOf(HostingPanels::kConnectionLost)
               ? 0
               : 1;
}

const char* QueenWord(QueenState queen) {
    switch (queen) {
        case QueenState::Waiting: return "waiting";
        case QueenState::Covered: return "covered";
        case QueenState::OnBoard: break;
    }
    return "on_board";
}

// The log lines of the match screen's news.
nlohmann::ordered_json TurnLine(const GamePlayerCore::TurnShown& turn) {
    return {{"event", "turn"},   {"turn", turn.turn},   {"seat", turn.seat},   {"foul", turn.foul},
            {"queen", QueenWord(turn.queen)}, {"white", turn.white}, {"black", turn.black}};
}

nlohmann::ordered_json MatchEndLine(int winner, bool won) {
    return {{"event", "match_end"}, {"winner", winner}, {"result", won ? "won" : "lost"}};
}

}  // namespace

const std::vector<std::string>& PeerWatch::WatchedPanels() {
    using namespace HostingPanels;
    // The order matters when two panels come up in one frame: the earlier one here sets the exit
    // code, because Finish keeps the first.
    static const std::vector<std::string> names = {
        Name(kInvalidRoomId),    Name(kHostLeaving),        Name(kConnectionLost),    Name(kRoomFull),
        Name(kMatchStarted),     Name(kHotsPotImage),       Name(kServerErrorImage),  Name(kVersionErrorImage),
        Name(kCallFailedImage),
    };
    return names;
}

void PeerWatch::OnEnable() {
    auto& screen = GamePlayerCore::S(app());
    match_ += screen.onTurnShown.Subscribe([this](const GamePlayerCore::TurnShown& turn) {
        // Turn numbers must rise within a match: after turn 5, another 5 or a 4 is dropped.
        // NextMatch sets the mark back to 0 so the next match can count from 1 again.
        if (turn.turn <= lastTurn_) return;
        lastTurn_ = turn.turn;
        if (log) log->Write(TurnLine(turn));
    });
    match_ += screen.onWaitingShown.Subscribe([this](const std::string& name, int seconds) {
        if (log) log->Write({{"event", "waiting"}, {"name", name}, {"seconds", seconds}});
    });
    match_ += screen.onBackShown.Subscribe([this](const std::string& name) {
        if (log) log->Write({{"event", "back"}, {"name", name}});
    });
    // A lost match ends with code 0 too; the result is told only in the log line.
    match_ += screen.onEndShown.Subscribe([this](int winner, bool won) {
        if (log) log->Write(MatchEndLine(winner, won));
        Finish(0);
    });
    match_ += screen.onPlayerLeftShown.Subscribe([this] {
        if (log) log->Write({{"event", "player_left"}});
        // Setting the counter to 0 starts the wait in AnswerPlayerLeft, and -1 means no answer is
        // pending. Without the bot or the option, the departure ends the stay at once.
        if (bot && computerForLeft)
            answerFrames_ = 0;
        else
            Finish(0);
    });
    match_ += screen.onComputerShown.Subscribe([this](int seat) {
        if (log) log->Write({{"event", "computer"}, {"seat", seat}});
        // The computer has taken the seat, so the pending timeout is cancelled and the stay goes
        // on.
        answerFrames_ = -1;
    });
}

void PeerWatch::OnDisable() { match_.Clear(); }

void PeerWatch::Finish(int exitCode) {
    // The first reason to end wins; a panel that follows the end card cannot change the code.
    if (finished_) return;
    finished_ = true;
    exitCode_ = exitCode;
}

// Depth first, a parent before its children, and the first match wins. Inactive objects are found
// as well, so callers check ActiveInHierarchy themselves.
GameObject* PeerWatch::FindDeep(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (Transform* child : root.children())
        if (GameObject* found = FindDeep(*child, name)) return found;
    return nullptr;
}

GameObject* PeerWatch::FindDeep(GameObject* root, const std::string& name, const std::string& within) {
    if (!root) return nullptr;
    // A missing `within` panel yields nullptr rather than a search of the whole tree, so a button
    // of the same name elsewhere is not taken for it.
    if (!within.empty()) root = FindDeep(root->transform(), within);
    return root ? FindDeep(root->transform(), name) : nullptr;
}

// The lobby scene alone is not enough: the menu must be active and the hosting screen's curtain
// down. A curtain that does not exist counts as down.
bool PeerWatch::OnMainMenu(App& app) {
    const SceneManager& scenes = app.Scenes();
    if (scenes.Loading() || scenes.ActiveSceneName() != SceneNames::kLobby) return false;
    GameObject* menu = app.FindWithTag("MainUi");
    if (!menu || !menu->ActiveInHierarchy()) return false;
    GameObject* hosting = app.FindWithTag(HostingPanels::kTag);
    Transform* curtain = hosting ? hosting->transform().Find(HostingPanels::kUnLoadingScreen) : nullptr;
    return !curtain || !curtain->gameObject().ActiveInHierarchy();
}

void PeerWatch::WatchMenu() {
    // In a room: connected to one, or hosting one. A join that never got through was no room.
    if (app().Service<NetworkClient>().connected() || app().Service<NetworkServer>().active()) {
        inRoom_ = true;
        return;
    }
    // Clearing inRoom_ makes each room count one menu, however many frames the menu stays up.
    // PeerRounds compares this count with an earlier one to learn that a room is behind it.
    if (!inRoom_ || !OnMainMenu(app())) return;
    inRoom_ = false;
    ++menus_;
    if (log) log->Write({{"event", "menu"}});
}

void PeerWatch::NewRoom() {
    // Forgetting the shown panels lets the same panel be reported again in the next room.
    // NextMatch leaves them and roomTold_ alone, because the room is still the same.
    shownPanels_.clear();
    roomTold_ = false;
    NextMatch();
}

void PeerWatch::NextMatch() {
    matchTold_ = false;
    lastTurn_ = 0;
    answerFrames_ = -1;
    finished_ = false;
    exitCode_ = 0;
    if (bot) bot->NewRoom();
}

bool PeerWatch::BackInTheLobby() const {
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    // After a finished match, a local player that is a room player again means the room went back
    // to its lobby. A nonzero exit code is not undone this way.
    return finished_ && exitCode_ == 0 && local && local->GetComponent<RoomPlayerCore>();
}

void PeerWatch::Update() {
    // Must come before the finished check below, since the menu is usually reached after the stay
    // has ended and PeerRounds waits for that count.
    WatchMenu();
    if (BackInTheLobby()) NextMatch();
    // Once the peer's stay has ended (the match over, a departure told, an error panel), its
    // screens are no longer news in the frames before it goes: the others leaving in turn would
    // show it the host-leaving panel after its own match had ended.
    if (finished_) return;
    if (GameObject* hosting = app().FindWithTag(HostingPanels::kTag)) {
        WatchRoom(*hosting);
        WatchPanels(*hosting);
        // With a log, the room ID is told there before the bot closes the dialog that shows it.
        if (bot && (!log || roomTold_)) bot->CloseRoomDialog(*hosting);
    }
    WatchLobby();
    WatchMatch();
    AnswerPlayerLeft();
}

// Counts frames from the departure. Continue is pressed on exactly one frame, kFramesBeforeAnswer,
// if it is usable then; the computer's arrival has kFramesForAnswer more frames to stop the count.
// A missing match player ends the stay at once.
void PeerWatch::AnswerPlayerLeft() {
    if (answerFrames_ < 0) return;
    ++answerFrames_;
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    auto* player = local ? local->GetComponent<GamePlayerCore>() : nullptr;
    if (answerFrames_ == kFramesBeforeAnswer && player && LobbyBot::Usable(player->continueButton)) {
        player->continueButton->Press();
        return;
    }
    // No computer came (no seat for it, or a host that chose otherwise): the stay ends as without
    // the choice.
    if (answerFrames_ >= kFramesBeforeAnswer + kFramesForAnswer || !player) {
        answerFrames_ = -1;
        Finish(0);
    }
}

void PeerWatch::WatchRoom(GameObject& hosting) {
    if (roomTold_ || !log) return;
    Transform* open = hosting.transform().Find(HostingPanels::kRoomOpenImage);
    HostingScreen* screen = HostingScreen::Of(app());
    // The ID may not be filled in when the image first shows, so this waits for all six
    // characters. The address takes the last five as its port: "147777" gives ":47777".
    if (!open || !open->gameObject().ActiveInHierarchy() || !screen || screen->RoomId().size() != 6) return;
    roomTold_ = true;
    const std::string roomId = screen->RoomId();
    log->Write({{"event", "room"}, {"room_id", roomId}, {"address", LanAddress::Find() + ":" + roomId.substr(1)}});
}

void PeerWatch::WatchPanels(GameObject& hosting) {
    for (const std::string& name : WatchedPanels()) {
        GameObject* panel = FindDeep(hosting.transform(), name);
        const bool shown = panel && panel->ActiveInHierarchy();
        // shownPanels_ holds the panels up now, so each appearance is handled once; a panel that
        // hides is removed and counts as new when it returns.
        auto known = std::find(shownPanels_.begin(), shownPanels_.end(), name);
        if (!shown) {
            if (known != shownPanels_.end()) shownPanels_.erase(known);
            continue;
        }
        if (known != shownPanels_.end()) continue;
        // Skipped before it is recorded as shown. If PeerRounds gives up and clears
        // quietInvalidRoom while the panel is still up, the next frame reports it and finishes
        // with 1.
        if (quietInvalidRoom && name == HostingPanels::NameOf(HostingPanels::kInvalidRoomId)) continue;
        shownPanels_.push_back(name);
        if (log) log->Write({{"event", "panel"}, {"name", name}});
        // The panel is still logged and recorded; only the end of the stay is held back while
        // PeerComeback is returning.
        if (comingBack && name == HostingPanels::NameOf(HostingPanels::kConnectionLost)) continue;
        Finish(ExitCodeAfter(name));
    }
}

void PeerWatch::WatchLobby() {
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    RoomPlayerCore* me = local ? local->GetComponent<RoomPlayerCore>() : nullptr;
    if (!me) return;
    nlohmann::ordered_json names = nlohmann::ordered_json::array(), ready = nlohmann::ordered_json::array();
    for (const RoomPlayerCore::SlotView& slot : me->DisplayedSlots()) {
        names.push_back(slot.name);
        ready.push_back(slot.ready);
    }
    // Runs every frame in the lobby, so WriteChanged keeps unchanged slots from flooding the log.
    // The bot plays on regardless of the log.
    if (log) log->WriteChanged({{"event", "lobby"}, {"names", names}, {"ready", ready}});
    if (bot) bot->PlayLobby(app(), *me);
}

void PeerWatch::WatchMatch() {
    if (matchTold_ || !log) return;
    const std::string& scene = app().Scenes().ActiveSceneName();
    // rfind with position 0 tests for a prefix, so a scene whose name merely begins with one of
    // these also counts; any other scene gives 0 seats.
    const int seats = scene.rfind(SceneNames::kTwoPlayers, 0) == 0 ? 2 : scene.rfind(SceneNames::kFourPlayers, 0) == 0 ? 4 : 0;
    NetworkManegerLobby* manager = NetworkManegerLobby::Of(app());
    if (seats == 0 || !manager) return;
    const std::vector<std::string> names = manager->SeatNames();
    // The line is written once per match, so it waits until there is a name for every seat and
    // none is empty or still the loading text.
    if (static_cast<int>(names.size()) != seats) return;
    for (const std::string& n : names)
        if (n.empty() || n == GamePlayerCore::kLoading) return;
    matchTold_ = true;
    log->Write({{"event", "match_scene"}, {"scene", scene}, {"seats", names}});
}
