#pragma once
// The room player of four-player rooms: four slots, and a click on its dialog's buttons and
// before the start.
#include "netplay/RoomPlayerCore.h"

class Room4playerLobby final : public RoomPlayerCore {
public:
    Room4playerLobby() : RoomPlayerCore(RoomShape{4, true, true}) {}
};
