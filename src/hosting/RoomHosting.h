#pragma once
// The hosting screen's hosting of a room: asks the host plugin's tunnel for its address, shows the
// hosting dialog's image for each answer, turns the address into the room ID to share and starts
// the lobby manager as host. Without a plugin, the room opens at once on the fixed room ID.
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

class Component;
class GameObject;
class NetworkManager;
class Text;
struct HostReply;

class RoomHosting {
public:
    // The hosting dialog's images, by index of Screen::dialogImages.
    enum DialogImage { kWaitingImage, kRoomOpenImage, kHotsPotImage, kServerErrorImage, kVersionErrorImage,
                       kCallFailedImage, kDialogImageCount };
    static constexpr char kShareRoomId[] = "Share this Room Id with Your Friends\n";
    // The room ID of a host without the plugin: server "0", port 13695.
    static constexpr char kFixedRoomId[] = "013695";

    // What of the hosting screen a hosting shows and starts, read as it stands at each use: the
    // scene may set or replace any of it after the screen is made.
    struct Screen {
        // Runs the wait for the tunnel's answer.
        Component& owner;
        // The object with the lobby manager; unset or gone: the App's live one.
        const Handle<GameObject>& lobbyManager;
        const Handle<GameObject>& mainUi;
        const Handle<GameObject>& dialogPanel;
        const Handle<Text>& dialogText;
        const Handle<Text>& lanAddressText;
        const std::vector<Handle<GameObject>>& dialogImages;
    };

    explicit RoomHosting(const Screen& screen) : screen_(screen) {}

    // A room for two or four players.
    void Host(int players);
    // Closes the tunnel; nobody is let through it any more.
    void CloseTunnel();
    // The room ID of the room this peer hosts, empty before any hosting.
    const std::string& RoomId() const { return roomId_; }
    // The lobby manager the room is hosted with.
    NetworkManager* LobbyManager() const;
    // Sets the menu animator's "AnimeInt".
    void SetMenuAnime(int value);

private:
    void HostWithoutPlugin(NetworkManager& manager, int players);
    Routine WaitRoomId(unsigned hosting);
    void HandleReply(const HostReply& reply);
    bool StartRoomHost(NetworkManager& manager);
    void ShowDialogImage(int index);
    void ShowLanAddress(const std::string& roomId);

    Screen screen_;
    std::string roomId_;
    // Counts hostings, so the waiting routine of an earlier one never acts on a later reply.
    unsigned hosting_ = 0;
};
