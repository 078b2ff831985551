#pragma once
// What the rest of the game asks of the hosting screen, the persistent object that starts every
// match, owns the loading curtains and carries the room ID and the chat window. The hosting
// screen sits above the menus and the lobby (it reaches their panels, adverts and video and
// starts the lobby's host or client), so they reach it through this face instead of including it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"

class App;
class ChatBridge;

class HostingScreen : public Component {
public:
    struct Statics {
        Handle<HostingScreen> instance;
        // Easy mode: the aiming line is shown during a human's turn. Chosen on the menu for a
        // single-player match and by the room's leader for a networked one.
        bool showProjectile = false;
        // The room ID this peer typed to join its room, shown on its lobby screen so that a
        // joiner can pass it on too; set by the join menu when it starts the client.
        std::string joinedRoomId;
        // The local user's chat line, raised on the main loop as the chat window hands it over,
        // one raise per line in the order typed.
        ClassEvent<ChatBridge, std::string> onMsgSend;
    };
    static Statics& S(App& app);
    // The App's surviving hosting screen, or nullptr.
    static HostingScreen* Of(App& app);

    virtual void EasyMode() = 0;
    virtual void HardMode() = 0;
    // The single-player table alone: no computer and no countdown, the aiming line shown.
    virtual void PracticeMode() = 0;
    // Hosts a room for two or four players through the host plugin's tunnel.
    virtual void Host2Players() = 0;
    virtual void Host4Players() = 0;
    // Lifts the curtain that hides the lobby scene while it comes back.
    virtual void DisableUnloadingScreen() = 0;
    virtual void PlayeVideo() = 0;
    // An interstitial advert, if one is ready.
    virtual void ShowAdvert() = 0;

    // The room ID of the room this peer hosts, empty before any hosting.
    virtual std::string RoomId() const = 0;
    // The panel shown while a client is on its way into a room.
    virtual void LobbySearchShow() = 0;
    virtual void LobbySearchClose() = 0;
    // The dialog that says a typed room ID leads to no room.
    virtual void ActiveDialogePanel() = 0;

protected:
    static void Register(App& app, HostingScreen* screen);
};
