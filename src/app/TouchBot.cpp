#include "app/TouchBot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "shot/BaselineSlide.h"
#include "shot/HandStrikerCore.h"
#include "shot/HandTurn.h"
#include "shot/PowerMeter.h"

namespace {

// The aim as the hand's yRotation holds it: pivot yaw = -yRotation.
float YRotationFor(float yaw) { return yaw <= 120.0f ? -yaw : 360.0f - yaw; }

// Game seconds each step may take, counted from the plan, before the bot moves on with what it
// has (a quick step leaves its time to the next): settling and the three steps fit well within
// the shorter countdown, single-player's 25 seconds.
constexpr float kMostSecondsPerStep = 6.0f;
// The frame the finger's pace is given for (pixels per frame): a sixtieth of a second.
constexpr float kPaceFrame = 1.0f / 60.0f;
// Pixels the finger keeps from the window's top and bottom edges.
constexpr float kEdge = 5.0f;
// How fast the memory of a long frame fades, per frame.
constexpr float kFrameMemory = 0.9f;
// The next frame, which reads the finger, may run longer than the longest of late by this much.
constexpr float kFrameMargin = 1.5f;
// Charge per pixel of drag before the first move tells: more than the board gives in any window
// (about 1/400 in a 720-pixel one), so the first move falls short rather than overshoots.
constexpr float kChargePerPixelGuess = 1.0f / 100.0f;

}  // namespace

void TouchBot::Awake() { planner_ = std::make_unique<ShotPlanner>(app().random.Engine()()); }

Vec3 TouchBot::ToSeatZero(SeatYaw::Seat seat, Vec3 world) {
    Vec3 turned = SeatYaw::TurnToSeat(SeatYaw::Inverse(seat), world);
    turned.y = world.y;
    return turned;
}

BoardView TouchBot::ViewOf(const SeatPieces& pieces, SeatYaw::Seat seat, Vec3 strikerWorld) {
    BoardView view;
    view.baselineZ = ToSeatZero(seat, strikerWorld).z;
    auto turned = [seat](const std::vector<Vec3>& world) {
        std::vector<Vec3> out;
        for (Vec3 p : world) out.push_back(ToSeatZero(seat, p));
        return out;
    };
    std::vector<Vec3> own = turned(pieces.own), others = turned(pieces.others), queen = turned(pieces.queen);
    // The queen must go down (and be covered) before the last own piece may: go for her when few
    // are left or the count is well on, unless she is already down.
    const bool queenFirst = !queen.empty() && !pieces.queenDown && (own.size() <= 2 || pieces.ownPocketed >= 4);
    if (queenFirst) {
        view.targets = queen;
        others.insert(others.end(), own.begin(), own.end());
    } else {
        view.targets = own;
        others.insert(others.end(), queen.begin(), queen.end());
        if (view.targets.empty()) view.targets = queen;
    }
    view.obstacles = others;
    return view;
}

void TouchBot::PressControl(GameObject& control) {
    RectTransform* rect = RectTransform::On(control);
    if (!rect) return;
    Rect r = rect->ScreenRect();
    finger_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Input::Of(app()).TouchDown(finger_);
    fingerDown_ = true;
}

void TouchBot::Lift() {
    if (!fingerDown_) return;
    Input::Of(app()).TouchUp();
    fingerDown_ = false;
}

float TouchBot::Reach(float most) const {
    const float height = static_cast<float>(Input::Of(app()).ScreenHeight());
    return std::clamp(most * longestFrame_ / kPaceFrame, 1.0f, height / 4);
}

bool TouchBot::StepOverdue() const {
    const int steps = step_ == Step::Slide ? 1 : step_ == Step::Aim ? 2 : 3;
    return app().time.time - plannedAt_ > kMostSecondsPerStep * static_cast<float>(steps);
}

void TouchBot::DragToward(GameObject& control, float gap, float perHeight, float deadZone, float most) {
    if (!fingerDown_) {
        PressControl(control);
        return;
    }
    auto& input = Input::Of(app());
    const float height = static_cast<float>(input.ScreenHeight());
    const float perPixel = perHeight / height;
    // The dead zone is a speed, window heights per game second: the fewest pixels that count as
    // a move grow with the game time of the frame that reads it (half a pixel in a sixtieth of a
    // second, 4 pixels in a frame at --speed 8). A smaller correction would be lost for good, so
    // the finger first backs off by that much and then closes the whole gap in one move.
    const float least = deadZone * height * longestFrame_ * kFrameMargin + 0.5f;
    const float reach = std::max(Reach(most), 2 * least + 1);
    float d = -gap / perPixel;
    if (std::fabs(d) < least)
        d = d < 0 ? least : -least;
    else
        d = std::clamp(d, -reach, reach);
    // Up to the window's edge; with no room left for a move that counts, the finger is lifted, to
    // press the control afresh.
    const float room = d < 0 ? finger_.y - kEdge : height - kEdge - finger_.y;
    if (room < std::min(std::fabs(d), least)) {
        Lift();
        return;
    }
    finger_.y += std::clamp(d, -room, room);
    input.TouchMove(finger_);
}

void TouchBot::Begin(const TurnControls& turn, const SeatPieces& pieces) {
    plan_ = planner_->Plan(ViewOf(pieces, turn.seat, turn.strikerTransform->position()));
    step_ = Step::Slide;
    plannedAt_ = app().time.time;
}

void TouchBot::Slide(const TurnControls& turn) {
    const float x = ToSeatZero(turn.seat, turn.strikerTransform->position()).x;
    const float dx = plan_.strikerX - x;
    if (std::fabs(dx) < 0.0015f || StepOverdue()) {
        Lift();
        if (!turn.striker->hitPosibility && slideTries_++ < 6) {
            // Right over a piece: a little further along, aiming with the same yaw.
            plan_.strikerX += plan_.strikerX > 0 ? -0.03f : 0.03f;
            return;
        }
        step_ = Step::Aim;
        return;
    }
    // The striker moves by -d x (units per window height / height) along seat 0's x for a finger
    // movement of d pixels, at every seat.
    DragToward(*turn.slideControl, dx, BaselineSlide::kSlidePerHeight, BaselineSlide::kDeadZone, 30.0f);
}

void TouchBot::Aim(const TurnControls& turn) {
    const float diff = YRotationFor(plan_.handYaw) - turn.turn->yRotation;
    if (std::fabs(diff) < 0.05f || StepOverdue()) {
        Lift();
        step_ = Step::Charge;
        return;
    }
    // yRotation drops by d x (degrees per window height / height) for a finger movement of d
    // pixels; it is local to the seat's turned hand.
    DragToward(*turn.aimControl, diff, HandTurn::kTurnPerHeight, HandTurn::kDeadZone, 40.0f);
}

void TouchBot::Charge(const TurnControls& turn) {
    if (!fingerDown_) {
        PressControl(*turn.powerControl);
        chargeFrom_ = finger_.y;
        return;
    }
    const float bar = turn.meter->powerBarValue;
    if (bar + 1e-4f >= plan_.charge || StepOverdue()) {
        Log::Debug("bot strikes: plan x {:.3f} yaw {:.1f} charge {:.2f} target {} hole {}; striker x {:.3f} "
                   "yRotation {:.2f} bar {:.3f}",
                   plan_.strikerX, plan_.handYaw, plan_.charge, plan_.target, plan_.hole,
                   ToSeatZero(turn.seat, turn.strikerTransform->position()).x, turn.turn->yRotation, bar);
        Lift();  // the release strikes
        ++strikes_;
        step_ = Step::Done;
        return;
    }
    // Drag down the control; the charge follows the finger's travel as a share of the window's height,
    // so the travel so far measures it.
    const float travelled = chargeFrom_ - finger_.y;
    const float perPixel = travelled > 0 && bar > 0 ? bar / travelled : kChargePerPixelGuess;
    finger_.y -= std::clamp((plan_.charge - bar) / perPixel, 1.0f, Reach(12.0f));
    if (finger_.y < 1) finger_.y = 1;
    Input::Of(app()).TouchMove(finger_);
}

void TouchBot::Update() {
    longestFrame_ = std::max(app().time.deltaTime, longestFrame_ * kFrameMemory);
    TurnControls turn;
    if (!FindTurn(turn) || turn.striker->alreadyHit) {
        if (step_ != Step::Idle) Lift();
        step_ = Step::Idle;
        striker_.Reset();
        return;
    }
    GameObject* striker = &turn.strikerTransform->gameObject();
    if (striker_.Get() != striker) {
        Lift();
        striker_ = striker;
        slideTries_ = 0;
        step_ = Step::Settle;
        // A moment to look at the board, as a player would.
        settleUntil_ = app().time.time + kSettleSeconds;
    }
    // A touch given this frame reaches the controls in the next; act on what they show after it.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    waitFrames_ = 1;
    switch (step_) {
        case Step::Settle:
            if (app().time.time >= settleUntil_) Begin(turn, ReadBoard());
            break;
        case Step::Slide: Slide(turn); break;
        case Step::Aim: Aim(turn); break;
        case Step::Charge: Charge(turn); break;
        case Step::Done:
            // Still not struck: the release was refused (the striker sat on a piece). Another
            // look at the board and another go, while the countdown lasts.
            Log::Debug("bot: the release did not strike; it plays the turn again");
            --strikes_;
            Begin(turn, ReadBoard());
            break;
        case Step::Idle: break;
    }
}
