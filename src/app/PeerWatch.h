#pragma once
// Follows a networked peer's screens from inside the game and tells about them on the peer's
// log: the room opening on the host, the lobby's slots as this peer shows them, the match scene
// with its seats, each turn, the end or a player's departure as the match screen shows them, and
// each error panel or dialog image as it comes up. With a bot it also has the bot play the lobby
// (LobbyBot) while the stay lasts. Once the peer is back on the main menu after a room or a match
// it says so, and a room entered after that is followed from the start again.
#include <optional>
#include <string>
#include <vector>

#include "app/LobbyBot.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class App;
class GameObject;
class Transform;
class PeerLog;

class PeerWatch : public Component {
public:
    PeerLog* log = nullptr;
    // Set for a bot peer (--bot): plays the lobby while this peer is in the room.
    std::optional<LobbyBot> bot;
    // With a bot: a player-left dialog is answered with CONTINUE WITH THE COMPUTER on the host and
    // waited out on a joiner, and the stay goes on to the match's end.
    bool computerForLeft = false;
    // Frames the bot reads the player-left dialog before the host answers, and then waits for
    // the computer before its stay ends as without the choice.
    static constexpr int kFramesBeforeAnswer = 60;
    static constexpr int kFramesForAnswer = 300;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The panels and dialog images a peer reports when they appear, by their object's name.
    static const std::vector<std::string>& WatchedPanels();
    // The object named `name` under `root` (itself included), depth first, hidden ones too: the
    // panels are looked for while hidden. With `within`, under the first object of that name.
    static GameObject* FindDeep(Transform& root, const std::string& name);
    static GameObject* FindDeep(GameObject* root, const std::string& name, const std::string& within = {});
    // The player sees the main menu: the lobby scene loaded, its menu up, no curtain over it.
    static bool OnMainMenu(App& app);

    // While set, a room ID that leads nowhere is no news: a joiner that retries says nothing of
    // the attempts that find no room yet (it handles that panel itself).
    bool quietInvalidRoom = false;
    // While set, this peer's own lost connection does not end its stay: it is about to come back
    // into its match (--rejoin-after).
    bool comingBack = false;

    // Set once a panel that ends this peer's stay in the room has shown.
    bool Finished() const { return finished_; }
    int ExitCode() const { return exitCode_; }
    // How often this peer has come back to the main menu after a room or a match.
    int MenusReached() const { return menus_; }
    // The next room is followed from its start: its ID, lobby and match are news again, and the
    // bot plays its lobby again.
    void NewRoom();
    // The room went back to its lobby after its match (every player chose PLAY AGAIN): its lobby
    // and its next match are news again and the bot plays the lobby again; the room is the same.
    void NextMatch();

private:
    // Back on the menu after a room: the line, then a clean slate for the next room.
    void WatchMenu();
    void WatchRoom(GameObject& hosting);
    void WatchPanels(GameObject& hosting);
    void WatchLobby();
    void WatchMatch();
    // The bot host's CONTINUE WITH THE COMPUTER, once it has read the dialog; the wait for it.
    void AnswerPlayerLeft();
    // The peer's stay ends; the first reason given sets the exit code.
    void Finish(int exitCode);
    // This peer's player is a room player again after its match ended.
    bool BackInTheLobby() const;

    std::vector<std::string> shownPanels_;
    bool roomTold_ = false;
    bool matchTold_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    bool inRoom_ = false;
    int menus_ = 0;
    // The last turn told: a peer coming back is shown the turn under way again.
    int lastTurn_ = 0;
    SubscriptionSet match_;
    // Frames since the player-left dialog came up while the bot still has to answer it; -1 none.
    int answerFrames_ = -1;
};
