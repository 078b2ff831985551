#pragma once
// The room player of two-player rooms.
#include "netplay/RoomPlayerCore.h"

class Room2PlayerLobby final : public RoomPlayerCore {
public:
    Room2PlayerLobby() : RoomPlayerCore(RoomShape{2, false, false}) {}
};
