#pragma once
// The finger of a bot that plays a human's turn through the real touch controls, in either mode:
// a moment to look at the board, then it slides the striker with the striker control, turns the
// hand with the left control and charges the power with a drag down on the right control; the
// release strikes. Everything is planned in seat 0's frame (see ShotPlanner): the board's
// positions are turned into that frame, and since a seat turns the slide, the hand and the force
// alike, the same finger movements play the plan at any seat.
//
// The base of both bots: the single-player one and the networked one each say where their turn's
// striker and controls are and how the board reads from their seat; this plays the turn.
#include <memory>
#include <vector>

#include "app/ShotPlanner.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/SeatYaw.h"

class GameObject;
class HandStrikerCore;
class HandTurn;
class PowerMeter;
class Transform;

// This turn's striker, its three controls, its hand turn and power meter, and the seat.
struct TurnControls {
    HandStrikerCore* striker = nullptr;
    Transform* strikerTransform = nullptr;
    GameObject* slideControl = nullptr;  // the striker control
    GameObject* aimControl = nullptr;    // the left control
    GameObject* powerControl = nullptr;  // the right control
    const HandTurn* turn = nullptr;
    const PowerMeter* meter = nullptr;
    SeatYaw::Seat seat = SeatYaw::Seat::Yaw0;
};

// The pieces on the board in world coordinates, as the striking seat sees them.
struct SeatPieces {
    std::vector<Vec3> own;     // the seat's colour
    std::vector<Vec3> others;  // the other colour
    std::vector<Vec3> queen;
    int ownPocketed = 0;      // the seat's pieces already down
    bool queenDown = false;   // pocketed, covered or waiting for cover
};

class TouchBot : public Component {
public:
    // Game seconds the bot looks at the board before it touches anything.
    static constexpr float kSettleSeconds = 0.4f;

    void Awake() final;
    void Update() final;

    // Strikes made so far (a release the striker refused is none).
    int strikes() const { return strikes_; }

    // The seat-0 frame's view of a board seen from `seat`: the inverse of SeatYaw::TurnToSeat, the
    // height kept.
    static Vec3 ToSeatZero(SeatYaw::Seat seat, Vec3 world);
    // What to aim at: the queen first when few own pieces are left or many are down, unless she
    // is down already.
    static BoardView ViewOf(const SeatPieces& pieces, SeatYaw::Seat seat, Vec3 strikerWorld);

protected:
    // This frame's turn to play, while it has a striker not struck yet; false otherwise.
    virtual bool FindTurn(TurnControls& turn) = 0;
    // The pieces as the striking seat sees them, read when the bot plans.
    virtual SeatPieces ReadBoard() const = 0;

private:
    enum class Step { Idle, Settle, Slide, Aim, Charge, Done };

    void Begin(const TurnControls& turn, const SeatPieces& pieces);
    void Slide(const TurnControls& turn);
    void Aim(const TurnControls& turn);
    void Charge(const TurnControls& turn);
    // Puts the finger on `control`, or drags it along y to close `gap`: the control's value moves
    // by `perHeight` against the finger per window height, and not at all for a finger slower
    // than `deadZone` window heights per game second. At most `most` pixels per sixtieth of a
    // second, and within the window: at its edge the finger is lifted, to press the control afresh.
    void DragToward(GameObject& control, float gap, float perHeight, float deadZone, float most);
    // The pixels a finger moving `most` pixels per sixtieth of a second covers in a frame of late,
    // within a quarter of the window's height.
    float Reach(float most) const;
    // The step has had its time: the bot goes on with what it has.
    bool StepOverdue() const;
    void PressControl(GameObject& control);
    void Lift();

    std::unique_ptr<ShotPlanner> planner_;
    Step step_ = Step::Idle;
    Handle<GameObject> striker_;
    ShotPlan plan_;
    float settleUntil_ = 0;
    bool fingerDown_ = false;
    Vec2 finger_{};
    int slideTries_ = 0;
    float plannedAt_ = 0;
    // The finger's height where the power drag began.
    float chargeFrom_ = 0;
    // Game seconds of the longest frame of late, its memory fading frame by frame: the next frame,
    // which reads the finger's move, is taken to be about as long.
    float longestFrame_ = 0;
    int waitFrames_ = 0;
    int strikes_ = 0;
};
