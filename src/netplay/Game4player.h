#pragma once
// The game player of four-player matches; its screen comes up three seconds after it takes over.
#include "netplay/GamePlayerCore.h"

class Game4player final : public GamePlayerCore {
public:
    Game4player() : GamePlayerCore(4, 3.0f) {}
};
