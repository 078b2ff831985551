#pragma once
// The hosting screen's part in a room's chat: it opens the plugin's chat view where the room
// player and the match screen ask, hands the lines the local user types there to the chat relays,
// passes on the lines the others send, with the notification sound, and dims the chat button while
// a dialog of the lobby or of the match is up.
//
// A typed line goes from the chat view to the relays at once, on the main loop where it was typed:
// nothing waits in between, so every line typed within one frame goes, in the order typed.
#include <cstdint>
#include <string>

#include "hosting/HostPlugin.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

class ChatWindow;
class Component;

class ChatBridge {
public:
    // The notification's share of the notification volume.
    static constexpr float kNotificationShare = 0.2f;

    // What of the hosting screen the chat reads, as it stands at each use.
    struct Screen {
        // Runs the wait for the match scene's chat button place.
        Component& owner;
        const float& notificationVolume;
        // The match scene's chat button place, once placeKnown.
        const bool& placeKnown;
        const std::int32_t& buttonSize;
        const std::int32_t& leftMargin;
        const std::int32_t& topMargin;
        const Handle<ChatWindow>& chatWindow;
    };

    explicit ChatBridge(const Screen& screen) : screen_(screen) {}

    // A line from another player: the notification sound, then the chat view shows it.
    void Receive(const std::string& name, const std::string& line);
    // The room player's chat button, in pixels.
    void OpenForRoomPlayer(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin);
    // The match scene's chat button moves to where the game player asked, once the match camera is
    // on and the place is known.
    void MoveForGamePlayer();
    void Close();
    void CloseWindow();

    // Whether a dialog of the hosting screen or of the match is up.
    void SetMenuDialogUp(bool up);
    void SetMatchDialogUp(bool up);

private:
    // What the chat view calls with each line the user sends.
    ChatCallback Sent() const;
    Routine MoveOnceKnown();
    void Block();

    Screen screen_;
    bool menuDialogUp_ = false;
    bool matchDialogUp_ = false;
};
