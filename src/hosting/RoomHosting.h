#pragma once
// The hosting screen's hosting of a room: asks the host plugin's tunnel for its address, shows the
// hosting dialog's image for each answer, turns the address into the room ID to share and starts
// the lobby manager as host. Without a plugin, the room opens at once on the fixed room ID.
#include <string>

#include "platform/core/Routine.h"

class NetworkManager;
class PluginController;
struct HostReply;

class RoomHosting {
public:
    explicit RoomHosting(PluginController& screen) : screen_(screen) {}

    // A room for two or four players.
    void Host(int players);
    // Closes the tunnel; nobody is let through it any more.
    void CloseTunnel();
    // The room ID of the room this peer hosts, empty before any hosting.
    const std::string& RoomId() const { return roomId_; }

private:
    void HostWithoutPlugin(NetworkManager& manager, int players);
    Routine WaitRoomId(unsigned hosting);
    void HandleReply(const HostReply& reply);
    bool StartRoomHost(NetworkManager& manager);
    void ShowDialogImage(int index);
    void ShowLanAddress(const std::string& roomId);

    PluginController& screen_;
    std::string roomId_;
    // Counts hostings, so the waiting routine of an earlier one never acts on a later reply.
    unsigned hosting_ = 0;
};
