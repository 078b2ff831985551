#pragma once
// The game player of two-player matches; its screen comes up five seconds after it takes over.
#include "netplay/GamePlayerCore.h"

class Game2Player final : public GamePlayerCore {
public:
    Game2Player() : GamePlayerCore(2, 5.0f) {}
};
