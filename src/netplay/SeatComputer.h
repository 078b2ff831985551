#pragma once
// The computer in a networked seat whose player left, on the host. It plays that seat's turns
// with single-player's choice (Decide) and strike (Opponent's placement, wait, side steps and
// force), carried out through the turn's networked hand and striker as a finger would: the hand
// slides along the seat's baseline, turns to the aim and charges the power bar, and the release
// strikes, so that every peer sees the turn as it sees a person's. The host owns that hand, but
// its own player gets no controls on it (PlayerSetup::playedByComputer).
//
// It stands on the referee's object; the referee says which seats it plays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/SeatYaw.h"

class DiskMove;
class GameObject;
class NetRefereeCore;

class SeatComputer : public Component {
public:
    // The hit point's distance from the target's centre: the piece's and the striker's radii,
    // as for the single-player computer. Set in the template.
    float pieceRadius = 0.038f;
    // Metres from the hit point the striker is placed, as the single-player computer's.
    float diskPlace = 0.06f;
    // Newtons of the strike, as the single-player computer's.
    float strikeNewtons = 100.0f;
    // The pace of the finger it stands for: metres per second along the baseline, degrees per
    // second of aim and charge per second.
    static constexpr float kSlidePerSecond = 0.25f;
    static constexpr float kTurnPerSecond = 90.0f;
    static constexpr float kChargePerSecond = 0.4f;
    // Game seconds between the placing and the strike, as in single-player.
    static constexpr float kSelectionWait = 1.0f;
    // Side steps tried while the striker sits on a piece, and strikes tried in one turn.
    static constexpr int kMostSideSteps = 80;
    static constexpr int kMostTries = 3;

    // A world position in the single-player computer's frame for the seat `seat`, and back.
    static Vec3 ToComputerFrame(SeatYaw::Seat seat, Vec3 world);
    static Vec3 FromComputerFrame(SeatYaw::Seat seat, Vec3 frame);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Strikes made so far, for the logs and tests.
    int strikes() const { return strikes_; }

private:
    enum class Step { Idle, Choosing, Sliding, Waiting, Clearing, Aiming, Charging, Done };

    // The current turn's striker when the computer plays it and it has not been struck.
    DiskMove* TurnToPlay();
    void Begin(DiskMove& striker);
    void Chosen(Vec3 hitPoint, int hole);
    // Slides the hand towards the computer-frame x `x` by at most `most` metres; true when there
    // or as near as the baseline lets it.
    bool SlideToward(DiskMove& striker, float x, float most);
    void Aim(DiskMove& striker);
    void Charge(DiskMove& striker);
    std::vector<GameObject*> OwnPieces() const;
    Vec3 StrikerInFrame(DiskMove& striker) const;

    Handle<NetRefereeCore> referee_;
    Handle<GameObject> striker_;
    Step step_ = Step::Idle;
    SeatYaw::Seat seat_ = SeatYaw::Seat::Yaw0;
    int seatNumber_ = 0;
    Vec3 hitPoint_{};
    int hole_ = 0;
    float placeX_ = 0;
    float waitUntil_ = 0;
    int sideSteps_ = 0;
    float sideSign_ = 1;
    int tries_ = 0;
    float yRotation_ = 0;
    float charge_ = 0;
    float charged_ = 0;
    Vec3 dragFrom_{};
    int strikes_ = 0;
    Subscription chosen_;
};
