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

// The seat whose turn undoes `seat`'s.
SeatYaw::Seat Inverse(SeatYaw::Seat seat) {
    switch (seat) {
        case SeatYaw::Seat::Yaw90: return SeatYaw::Seat::Yaw270;
        case SeatYaw::Seat::Yaw270: return SeatYaw::Seat::Yaw90;
        default: return seat;
    }
}

// Frames a step may take before the bot moves on with what it has.
constexpr int kMostFramesPerStep = 600;

}  // namespace

void TouchBot::Awake() { planner_ = std::make_unique<ShotPlanner>(app().random.Engine()()); }

Vec3 TouchBot::ToSeatZero(SeatYaw::Seat seat, Vec3 world) {
    Vec3 turned = SeatYaw::TurnToSeat(Inverse(seat), world);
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

void TouchBot::DragToward(GameObject& control, float gap, float perHeight, float most) {
    if (!fingerDown_) {
        PressControl(control);
        return;
    }
    auto& input = Input::Of(app());
    const float perPixel = perHeight / static_cast<float>(input.ScreenHeight());
    float d = std::clamp(-gap / perPixel, -most, most);
    if (std::fabs(d) <= 0.6f) d = d < 0 ? -0.7f : 0.7f;
    finger_.y += d;
    if (finger_.y < 5 || finger_.y > static_cast<float>(input.ScreenHeight()) - 5) {
        Lift();  // out of room: put the finger back on the control
        return;
    }
    input.TouchMove(finger_);
}

void TouchBot::Begin(const TurnControls& turn, const SeatPieces& pieces) {
    plan_ = planner_->Plan(ViewOf(pieces, turn.seat, turn.strikerTransform->position()));
    slideTries_ = 0;
    step_ = Step::Slide;
    framesInStep_ = 0;
}

void TouchBot::Slide(const TurnControls& turn) {
    const float x = ToSeatZero(turn.seat, turn.strikerTransform->position()).x;
    const float dx = plan_.strikerX - x;
    if (std::fabs(dx) < 0.0015f || ++framesInStep_ > kMostFramesPerStep) {
        Lift();
        if (!turn.striker->hitPosibility && slideTries_++ < 6) {
            // Right over a piece: a little further along, aiming with the same yaw.
            plan_.strikerX += plan_.strikerX > 0 ? -0.03f : 0.03f;
            framesInStep_ = 0;
            return;
        }
        step_ = Step::Aim;
        framesInStep_ = 0;
        return;
    }
    // The striker moves by -d x (units per window height / height) along seat 0's x for a finger
    // movement of d pixels, at every seat.
    DragToward(*turn.slideControl, dx, BaselineSlide::kSlidePerHeight, 30.0f);
}

void TouchBot::Aim(const TurnControls& turn) {
    const float diff = YRotationFor(plan_.handYaw) - turn.turn->yRotation;
    if (std::fabs(diff) < 0.05f || ++framesInStep_ > kMostFramesPerStep) {
        Lift();
        step_ = Step::Charge;
        framesInStep_ = 0;
        return;
    }
    // yRotation drops by d x (degrees per window height / height) for a finger movement of d
    // pixels; it is local to the seat's turned hand.
    DragToward(*turn.aimControl, diff, HandTurn::kTurnPerHeight, 40.0f);
}

void TouchBot::Charge(const TurnControls& turn) {
    if (!fingerDown_) {
        PressControl(*turn.powerControl);
        return;
    }
    const float bar = turn.meter->powerBarValue;
    if (bar + 1e-4f >= plan_.charge || ++framesInStep_ > kMostFramesPerStep) {
        Log::Debug("bot strikes: plan x {:.3f} yaw {:.1f} charge {:.2f} target {} hole {}; striker x {:.3f} "
                   "yRotation {:.2f} bar {:.3f}",
                   plan_.strikerX, plan_.handYaw, plan_.charge, plan_.target, plan_.hole,
                   ToSeatZero(turn.seat, turn.strikerTransform->position()).x, turn.turn->yRotation, bar);
        Lift();  // the release strikes
        ++strikes_;
        step_ = Step::Done;
        return;
    }
    // Drag down the control; the charge follows the finger's travel as a share of the height.
    finger_.y -= std::clamp((plan_.charge - bar) * 400.0f, 1.0f, 12.0f);
    if (finger_.y < 1) finger_.y = 1;
    Input::Of(app()).TouchMove(finger_);
}

void TouchBot::Update() {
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
        case Step::Idle:
        case Step::Done: break;
    }
}
