#include "netplay/SeatComputer.h"

#include <algorithm>
#include <cmath>

#include "model/MatchModel.h"
#include "netplay/NetRefereeCore.h"
#include "opponent/Decide.h"
#include "opponent/Opponent.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkServer.h"
#include "shot/AnimationController.h"
#include "shot/BaselineSlide.h"
#include "shot/DiskHandMove.h"
#include "shot/DiskMove.h"
#include "shot/HandRotation.h"
#include "shot/Pieces.h"
#include "shot/Power.h"
#include "shot/PowerCharge.h"
#include "shot/StrikeForce.h"

namespace {

// The single-player computer sits where seat 180 sits: its baseline at +z, striking towards -z.
constexpr SeatYaw::Seat kSinglePlayerSeat = SeatYaw::Seat::Yaw180;
// Game seconds the choice may take before the computer strikes straight ahead instead: the
// choice comes a second after the turn unless the board holds nothing it may play.
constexpr float kLongestChoice = 3.0f;
// Within this much (metres along the baseline, degrees of aim) a step is done.
constexpr float kNearEnough = 5e-4f;
constexpr float kAimedEnough = 0.01f;
// How far a striker keeps from the baseline's ends, where the slide drops a step.
constexpr float kEndMargin = 0.002f;

// The aim as the hand's yRotation holds it for a pivot yaw in [0, 120] or [240, 360).
float YRotationFor(float yaw) { return yaw <= 120.0f ? -yaw : 360.0f - yaw; }

std::vector<GameObject*> OwnPiecesOf(App& app, int seat) {
    std::vector<GameObject*> own;
    const PieceKind kind = KindOfSide(SideOfSeat(seat));
    for (Pieces* p : app.FindObjectsOfType<Pieces>()) {
        if (p->gameObject().Destroyed() || p->transform().position().y < kOnBoardMinY) continue;
        const std::optional<int> number = PieceNumberFromName(p->gameObject().name);
        if (number && KindOfNumber(*number) == kind) own.push_back(&p->gameObject());
    }
    return own;
}

}  // namespace

Vec3 SeatComputer::ToComputerFrame(SeatYaw::Seat seat, Vec3 world) {
    Vec3 v = SeatYaw::TurnToSeat(kSinglePlayerSeat, SeatYaw::TurnToSeat(SeatYaw::Inverse(seat), world));
    v.y = world.y;
    return v;
}

Vec3 SeatComputer::FromComputerFrame(SeatYaw::Seat seat, Vec3 frame) {
    Vec3 v = SeatYaw::TurnToSeat(seat, SeatYaw::TurnToSeat(kSinglePlayerSeat, frame));
    v.y = frame.y;
    return v;
}

void SeatComputer::OnEnable() {
    referee_ = gameObject().GetComponent<NetRefereeCore>();
    chosen_ = Decide::S(app()).OnHitPos.Subscribe([this](Vec3 hitPoint, int hole, float) {
        if (step_ == Step::Choosing) Chosen(hitPoint, hole);
    });
}

void SeatComputer::OnDisable() { chosen_.Reset(); }

DiskMove* SeatComputer::TurnToPlay() {
    NetRefereeCore* referee = referee_.Get();
    if (!referee || !app().Service<NetworkServer>().active()) return nullptr;
    if (!referee->PlayedByComputer(referee->State().index)) return nullptr;
    GameObject* disk = referee->CurrentDisk();
    auto* striker = disk && !disk->Destroyed() ? disk->GetComponent<DiskMove>() : nullptr;
    // The referee parents the striker under its hand once both are in.
    if (!striker || striker->alreadyHit || !striker->transform().parent()) return nullptr;
    return striker;
}

Vec3 SeatComputer::StrikerInFrame(DiskMove& striker) const {
    return ToComputerFrame(seat_, striker.transform().position());
}

void SeatComputer::Begin(DiskMove& striker) {
    striker_ = &striker.gameObject();
    GameObject& hand = striker.transform().parent()->gameObject();
    seat_ = SeatYaw::Of(hand.transform().localEulerAngles().y);
    seatNumber_ = referee_->State().index;
    step_ = Step::Choosing;
    tries_ = 0;
    sideSteps_ = 0;
    waitUntil_ = app().time.time + kLongestChoice;
    // The meter reads its seat at start, and the hand's motion plays the charge and the flick; the
    // controls that hear a finger or the keys stay off.
    if (auto* power = hand.GetComponent<Power>()) power->SetEnabled(true);
    if (auto* motion = hand.GetComponentInChildren<AnimationController>(true)) motion->SetEnabled(true);
    auto* decide = striker.gameObject().AddComponent<Decide>();
    decide->pieceRadius = pieceRadius;
    const int seat = seatNumber_;
    const SeatYaw::Seat yaw = seat_;
    App* app = &this->app();
    decide->ownPieces = [app, seat] { return OwnPiecesOf(*app, seat); };
    decide->seen = [yaw](Vec3 world) { return ToComputerFrame(yaw, world); };
    Log::Info("The computer plays seat {}'s turn", seatNumber_);
}

void SeatComputer::Chosen(Vec3 hitPoint, int hole) {
    hitPoint_ = hitPoint;
    hole_ = hole;
    placeX_ = Opponent::PlacementX(hitPoint, hole, diskPlace);
    sideSign_ = Opponent::SideStepSign(hole);
    step_ = Step::Sliding;
}

bool SeatComputer::SlideToward(DiskMove& striker, float x, float most) {
    auto* mover = striker.transform().parent()->gameObject().GetComponent<DiskHandMove>();
    if (!mover) return true;
    const Vec3 here = StrikerInFrame(striker);
    const Vec3 there = FromComputerFrame(seat_, {x, here.y, here.z});
    const float limit = BaselineSlide::kLimit - kEndMargin;
    const float now = SeatYaw::BaselineCoordinate(seat_, striker.transform().position());
    const float target = std::clamp(SeatYaw::BaselineCoordinate(seat_, there), -limit, limit);
    const float gap = target - now;
    if (std::fabs(gap) < kNearEnough) return true;
    // A slide step of +1 moves the baseline coordinate by this sign at the seat.
    const float sign = SeatYaw::BaselineCoordinate(seat_, SeatYaw::SlideStep(seat_, 1.0f));
    mover->SlideWithoutControls(std::clamp(gap, -most, most) * sign);
    // A step the slide dropped at the baseline's end: as far as it goes.
    return SeatYaw::BaselineCoordinate(seat_, striker.transform().position()) == now;
}

void SeatComputer::Aim(DiskMove& striker) {
    const Vec3 force = Opponent::AimedForce(app(), StrikerInFrame(striker), hitPoint_, strikeNewtons);
    // The meter's push is turned to the seat and multiplied by the striker's multiplier.
    const Vec3 world = FromComputerFrame(seat_, force);
    const Vec3 seatZero = SeatYaw::TurnToSeat(SeatYaw::Inverse(seat_), world) * (1.0f / striker.poweMultiplies);
    const StrikeForce::Aim aim = StrikeForce::AimFor(seatZero);
    yRotation_ = YRotationFor(aim.handYaw);
    charge_ = std::min(aim.charge, PowerCharge::kMax);
    step_ = Step::Aiming;
}

void SeatComputer::Charge(DiskMove& striker) {
    auto* power = striker.transform().parent()->gameObject().GetComponent<Power>();
    if (!power) {
        step_ = Step::Done;
        return;
    }
    charged_ = std::min(charge_, charged_ + kChargePerSecond * app().time.deltaTime);
    power->PowerBar(dragFrom_ + Vec3{0, 0, charged_});
    if (charged_ < charge_) return;
    power->DragEnd(dragFrom_ + Vec3{0, 0, charge_});
    ++tries_;
    if (striker.alreadyHit) {
        ++strikes_;
        step_ = Step::Done;
        return;
    }
    // Refused: the striker sat on a piece after all. Off it again, and another go.
    Log::Info("The computer's strike at seat {} was refused; it steps aside and tries again", seatNumber_);
    sideSteps_ = 0;
    step_ = tries_ < kMostTries ? Step::Clearing : Step::Done;
}

void SeatComputer::Update() {
    DiskMove* striker = TurnToPlay();
    if (!striker) {
        step_ = Step::Idle;
        striker_.Reset();
        return;
    }
    if (striker_.Get() != &striker->gameObject()) Begin(*striker);
    // Paused behind a dialog: the finger waits too.
    if (app().time.deltaTime <= 0) return;
    auto* rotation = striker->transform().parent()->gameObject().GetComponent<HandRotation>();
    switch (step_) {
        case Step::Choosing:
            if (app().time.time < waitUntil_) break;
            Log::Warn("The computer found nothing to play at seat {}; it strikes straight ahead", seatNumber_);
            Chosen(StrikerInFrame(*striker) + Vec3{0, 0, -0.3f}, 1);
            break;
        case Step::Sliding:
            if (!SlideToward(*striker, placeX_, kSlidePerSecond * app().time.deltaTime)) break;
            waitUntil_ = app().time.time + kSelectionWait;
            step_ = Step::Waiting;
            break;
        case Step::Waiting:
            if (app().time.time >= waitUntil_) step_ = Step::Clearing;
            break;
        case Step::Clearing: {
            // Each frame's step is judged by the next physics step's contacts, as in single-player.
            if (striker->hitPosibility || sideSteps_ >= kMostSideSteps) {
                Aim(*striker);
                break;
            }
            // A whole side step a frame, as the single-player computer takes them; at the
            // baseline's end the way off the piece lies the other way.
            const float before = StrikerInFrame(*striker).x;
            SlideToward(*striker, before + Opponent::kSideStep * sideSign_, Opponent::kSideStep);
            if (std::fabs(StrikerInFrame(*striker).x - before) < kNearEnough) sideSign_ = -sideSign_;
            ++sideSteps_;
            break;
        }
        case Step::Aiming: {
            if (!rotation) {
                step_ = Step::Done;
                break;
            }
            const float gap = yRotation_ - rotation->yRotation;
            if (std::fabs(gap) < kAimedEnough) {
                dragFrom_ = striker->transform().position();
                charged_ = 0;
                if (auto* power = striker->transform().parent()->gameObject().GetComponent<Power>())
                    power->DragStart(dragFrom_);
                step_ = Step::Charging;
                break;
            }
            const float most = kTurnPerSecond * app().time.deltaTime;
            rotation->TurnWithoutControls(std::clamp(gap, -most, most));
            break;
        }
        case Step::Charging: Charge(*striker); break;
        case Step::Idle:
        case Step::Done: break;
    }
}
