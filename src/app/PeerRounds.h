#pragma once
// Plays a headless bot's rooms one after another (--rounds N): once a room is over (the match
// ended, a player or the host left) it takes the way out the screen offers, as a player would,
// and back on the main menu enters the next room: the host hosts again, a joiner joins the same
// room ID again, retrying while the host is not back yet. With --play-again N it chooses PLAY AGAIN
// on the end card of each of its first N matches instead, and plays the room's next match.
#include <chrono>

#include "app/CommandLine.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Button;
class PeerWatch;

class PeerRounds : public Component {
public:
    // Wall seconds a joiner keeps trying to get into the next room.
    static constexpr double kRejoinSeconds = 30;
    // Wall seconds between two tries.
    static constexpr double kRejoinPause = 1;
    // Frames the peer lets a room's last news reach everybody before it leaves.
    static constexpr int kFramesBeforeLeaving = 60;
    // Frames without anything to press after which the peer stops its room itself.
    static constexpr int kFramesBeforeStopping = 300;

    Handle<PeerWatch> watch;
    // How to enter each room, and how many (rounds).
    CommandLine cmd;

    // The last room is over, or a room ended in a way that ends the run (an error panel, no room
    // to rejoin within kRejoinSeconds): the peer may stop, with the watcher's exit code.
    bool Done() const;

    void Update() override;

private:
    enum class Stage { Playing, Leaving, Entering, PlayingAgain };
    using Clock = std::chrono::steady_clock;

    void Leave();
    void Enter();
    void Rejoin();
    // Chooses PLAY AGAIN, then waits until the room is back in its lobby (or is gone).
    void PlayAgain();
    // The end card's PLAY AGAIN while this peer still chooses it (--play-again) and can press it.
    Button* PlayAgainChoice() const;
    // The way out the screen shows now, if any: the end or player-left dialog's BACK TO MENU, or
    // the host-leaving panel's OK.
    Button* WayOut() const;
    Button* HostLeavingOk() const;

    Stage stage_ = Stage::Playing;
    int round_ = 1;
    int framesWaited_ = 0;
    int menusBefore_ = 0;
    // Matches after which this peer chose PLAY AGAIN.
    int playedAgain_ = 0;
    Clock::time_point enteringSince_{};
    Clock::time_point nextTry_{};
    bool trying_ = false;
};
