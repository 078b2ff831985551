#pragma once
// Plays a networked peer's lobby the way a person would: the host closes the room ID dialog once
// the room is open, the bot picks another name when the host refuses its own, gets ready once its
// name is accepted and, as the leader, presses start as soon as the button lets it. The peer's
// watcher drives it each frame, so the bot acts only while the peer's stay in the room lasts, and
// never before the watcher has told the room ID.
#include <string>

#include "platform/core/Handle.h"

class App;
class Button;
class GameObject;
class RoomPlayerCore;

class LobbyBot {
public:
    // A button a person could press now: shown and answering.
    static bool Usable(const Handle<Button>& button);
    // Closes the room ID dialog under the hosting screen when it shows an open room.
    void CloseRoomDialog(GameObject& hosting);
    // Renames, readies and starts as this peer's lobby allows; `me` is the local player's lobby core.
    void PlayLobby(App& app, RoomPlayerCore& me);
    // The next room is played from its start: ready and start are pressed again.
    void NewRoom();

private:
    std::string Name(App& app);

    bool readied_ = false;
    bool started_ = false;
    int renames_ = 0;
    bool renameWasShown_ = false;
    std::string stem_;
};
