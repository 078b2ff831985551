#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "match/SinGameManeger.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "shot/SinDiskHandMove.h"
#include "shot/SinDiskMove.h"
#include "shot/SinDiskState.h"
#include "shot/SinHandRotation.h"
#include "shot/SinLeftClick.h"
#include "shot/SinPower.h"
#include "shot/SinReda.h"
#include "shot/SinRightClick.h"
#include "shot/SinWhitePiece.h"
#include "shot/SinBlackPiece.h"

namespace {

constexpr float kOnBoard = -0.03f;

template <class T>
T* Find(App& app) {
    return app.FindObjectOfType<T>();
}

// The aim as the hand's yRotation holds it: pivot yaw = -yRotation.
float YRotationFor(float yaw) { return yaw <= 120.0f ? -yaw : 360.0f - yaw; }

}  // namespace

void AutoplayBot::Awake() { planner_ = std::make_unique<ShotPlanner>(app().random.Engine()()); }

void AutoplayBot::PressControl(GameObject& object) {
    RectTransform* rect = RectTransform::On(object);
    Rect r = rect->ScreenRect();
    finger_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Input::Of(app()).TouchDown(finger_);
    fingerDown_ = true;
}

void AutoplayBot::Lift() {
    if (!fingerDown_) return;
    Input::Of(app()).TouchUp();
    fingerDown_ = false;
}

BoardView AutoplayBot::ReadBoard() const {
    BoardView view;
    if (SinDiskMove* s = striker_.Get()) view.baselineZ = s->transform().position().z;
    const SinGameManeger* referee = Find<SinGameManeger>(app());
    const MatchState state = referee ? referee->State() : MatchState{};
    std::vector<Vec3> whites, others;
    for (auto* w : app().FindObjectsOfType<SinWhitePiece>())
        if (w->transform().position().y >= kOnBoard) whites.push_back(w->transform().position());
    for (auto* b : app().FindObjectsOfType<SinBlackPiece>())
        if (b->transform().position().y >= kOnBoard) others.push_back(b->transform().position());
    std::vector<Vec3> queen;
    for (auto* q : app().FindObjectsOfType<SinReda>())
        if (q->transform().position().y >= kOnBoard) queen.push_back(q->transform().position());
    // The queen must go down (and be covered) before the last white may: go for her when few whites
    // are left or the count is well on, unless she is already waiting for cover.
    bool queenFirst = !queen.empty() && !state.redaPot && !state.redInHole &&
                      (whites.size() <= 2 || state.whiteCount >= 4);
    if (queenFirst) {
        view.targets = queen;
        others.insert(others.end(), whites.begin(), whites.end());
    } else {
        view.targets = whites;
        others.insert(others.end(), queen.begin(), queen.end());
        if (view.targets.empty()) view.targets = queen;
    }
    view.obstacles = others;
    return view;
}

void AutoplayBot::Begin() {
    plan_ = planner_->Plan(ReadBoard());
    slideTries_ = 0;
    step_ = Step::Slide;
    framesInStep_ = 0;
}

void AutoplayBot::Slide() {
    SinDiskMove* striker = striker_.Get();
    auto* control = Find<SinDiskState>(app());
    auto* mover = Find<SinDiskHandMove>(app());
    if (!striker || !control || !mover) return;
    float dx = plan_.strikerX - striker->transform().position().x;
    auto& input = Input::Of(app());
    if (std::fabs(dx) < 0.0015f || ++framesInStep_ > 600) {
        Lift();
        if (!striker->hitPosibility && slideTries_++ < 6) {
            // Right over a piece: a little further along, aiming with the same yaw.
            plan_.strikerX += plan_.strikerX > 0 ? -0.03f : 0.03f;
            framesInStep_ = 0;
            return;
        }
        step_ = Step::Aim;
        framesInStep_ = 0;
        return;
    }
    if (!fingerDown_) {
        PressControl(control->gameObject());
        return;
    }
    // Seat 0 moves the striker by -d x (units per window height / height) for a finger movement
    // of d pixels.
    const float perPixel = BaselineSlide::kSlidePerHeight / static_cast<float>(input.ScreenHeight());
    float d = -dx / perPixel;
    d = std::clamp(d, -30.0f, 30.0f);
    if (std::fabs(d) <= 0.6f) d = d < 0 ? -0.7f : 0.7f;
    finger_.y += d;
    if (finger_.y < 5 || finger_.y > static_cast<float>(input.ScreenHeight()) - 5) {
        Lift();  // out of room: put the finger back on the control
        return;
    }
    input.TouchMove(finger_);
}

void AutoplayBot::Aim() {
    auto* left = Find<SinLeftClick>(app());
    auto* hand = Find<SinHandRotation>(app());
    if (!left || !hand) return;
    float want = YRotationFor(plan_.handYaw);
    float diff = want - hand->yRotation;
    auto& input = Input::Of(app());
    if (std::fabs(diff) < 0.05f || ++framesInStep_ > 600) {
        Lift();
        step_ = Step::Charge;
        framesInStep_ = 0;
        return;
    }
    if (!fingerDown_) {
        PressControl(left->gameObject());
        return;
    }
    // yRotation drops by d x (degrees per window height / height) for a finger movement of d
    // pixels.
    const float perPixel = HandTurn::kTurnPerHeight / static_cast<float>(input.ScreenHeight());
    float d = -diff / perPixel;
    d = std::clamp(d, -40.0f, 40.0f);
    if (std::fabs(d) <= 0.6f) d = d < 0 ? -0.7f : 0.7f;
    finger_.y += d;
    if (finger_.y < 5 || finger_.y > static_cast<float>(input.ScreenHeight()) - 5) {
        Lift();
        return;
    }
    input.TouchMove(finger_);
}

void AutoplayBot::Charge() {
    auto* right = Find<SinRightClick>(app());
    auto* power = Find<SinPower>(app());
    if (!right || !power) return;
    auto& input = Input::Of(app());
    if (!fingerDown_) {
        PressControl(right->gameObject());
        return;
    }
    if (power->powerBarValue + 1e-4f >= plan_.charge || ++framesInStep_ > 600) {
        auto* hand = Find<SinHandRotation>(app());
        Log::Debug("bot strikes: plan x {:.3f} yaw {:.1f} charge {:.2f} target {} hole {}; striker x {:.3f} "
                   "yRotation {:.2f} bar {:.3f}",
                   plan_.strikerX, plan_.handYaw, plan_.charge, plan_.target, plan_.hole,
                   striker_ ? striker_->transform().position().x : 0.0f, hand ? hand->yRotation : 0.0f,
                   power->powerBarValue);
        Lift();  // the release strikes
        step_ = Step::Done;
        return;
    }
    // Drag down the control; the charge is the finger's travel on the board plane.
    finger_.y -= std::clamp((plan_.charge - power->powerBarValue) * 400.0f, 1.0f, 12.0f);
    if (finger_.y < 1) finger_.y = 1;
    input.TouchMove(finger_);
}

void AutoplayBot::Update() {
    SinDiskMove* striker = Find<SinDiskMove>(app());
    if (!striker || striker->alreadyHit) {
        if (step_ != Step::Idle) Lift();
        step_ = Step::Idle;
        striker_.Reset();
        return;
    }
    if (striker_.Get() != striker) {
        striker_ = striker;
        step_ = Step::Settle;
        // A moment to look at the board, as a player would.
        settleUntil_ = app().time.time + 0.4f;
    }
    // A touch given this frame reaches the controls in the next; act on what they show after it.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    waitFrames_ = 1;
    switch (step_) {
        case Step::Settle:
            if (app().time.time >= settleUntil_) Begin();
            break;
        case Step::Slide: Slide(); break;
        case Step::Aim: Aim(); break;
        case Step::Charge: Charge(); break;
        case Step::Idle:
        case Step::Done: break;
    }
}
