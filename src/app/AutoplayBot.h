#pragma once
// Plays the human's seat of a single-player match the way a finger would: it slides the striker
// with the striker control, turns the hand with the left control and charges the power with a
// drag on the right control, all as injected touches, so every strike goes through the same path
// as a player's.
#include <memory>

#include "app/ShotPlanner.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class SinDiskMove;

class AutoplayBot : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    enum class Step { Idle, Settle, Slide, Aim, Charge, Done };

    void Begin();
    void Slide();
    void Aim();
    void Charge();
    BoardView ReadBoard() const;
    // Puts the finger down on the centre of the control on `object`.
    void PressControl(GameObject& object);
    void Lift();

    std::unique_ptr<ShotPlanner> planner_;
    Step step_ = Step::Idle;
    Handle<SinDiskMove> striker_;
    ShotPlan plan_;
    float settleUntil_ = 0;
    bool fingerDown_ = false;
    Vec2 finger_{};
    int slideTries_ = 0;
    int framesInStep_ = 0;
    int waitFrames_ = 0;
};
