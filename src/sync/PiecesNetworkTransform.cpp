#include "sync/PiecesNetworkTransform.h"

#include "model/MatchModel.h"
#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

PiecesNetworkTransform::PiecesNetworkTransform()
    : PiecesNetworkTransform(std::make_unique<PositionQueue<PositionPackage>>()) {}

PiecesNetworkTransform::PiecesNetworkTransform(std::unique_ptr<PositionStream> stream)
    : BodyNetworkTransform(std::move(stream), kDefaultSendRate) {}

void PiecesNetworkTransform::PlayEnableSound() { PlaySound(app(), "PiecePlace", 0.5f); }

void PiecesNetworkTransform::OnEnable() {
    PlayEnableSound();
    BodyNetworkTransform::OnEnable();
}

void PiecesNetworkTransform::Connect() {
    BodyNetworkTransform::Connect();
    resetSubscriptions_.Clear();
    for (const SyncSignal& signal : resetsOn) resetSubscriptions_ += signal(app(), [this] { ClearQueue(); });
}

void PiecesNetworkTransform::Disconnect() {
    resetSubscriptions_.Clear();
    BodyNetworkTransform::Disconnect();
}

void PiecesNetworkTransform::Start() {
    BodyNetworkTransform::Start();
    onceTrigger = false;
    executed = true;
    collisionWait = false;
    sendPos = false;
    SetKinematic(true);
}

void PiecesNetworkTransform::SetKinematic(bool on) {
    if (Rigidbody* rb = Body(); rb && rb->isKinematic() != on) rb->SetKinematic(on);
}

void PiecesNetworkTransform::SetHit() {
    SetKinematic(false);
    sendPos = true;
}

void PiecesNetworkTransform::FixedUpdate() {
    if (sendPos) SendPosition();
    if (executed) UpdatePosition();
    TickQueue();
}

void PiecesNetworkTransform::UpdatePosition() {
    if (isOwned()) return;
    if (const std::optional<Vec3> next = TakeNextReceived()) lerp_ = StartCoroutine(InetialLerp(*next));
}

Routine PiecesNetworkTransform::InetialLerp(Vec3 position) {
    executed = false;
    while (!onceTrigger) co_await NextFrame();
    SetBodyPosition(position);
    executed = true;
}

void PiecesNetworkTransform::EndWaitingReplay() {
    if (executed) return;
    StopCoroutine(lerp_);
    executed = true;
}

void PiecesNetworkTransform::OnSettle() { EndWaitingReplay(); }

void PiecesNetworkTransform::ClearQueue() {
    if (!isServer()) {
        Log::Warn("ClearQueue on {} called where no server is active", Describe());
        return;
    }
    RpcClearQueue();
}

void PiecesNetworkTransform::ResetForTurn() {
    collisionWait = false;
    sendPos = false;
    ClearStream();
    currentPosition = transform().position();
    CancelInvoke("CollisionWait");
    Invoke([this] { collisionWait = true; }, kTouchArming, "CollisionWait");
    onceTrigger = false;
    SetKinematic(true);
    // A replay still waiting for a touch belongs to the turn that just ended; left waiting it
    // would hold back every record of the next turn.
    EndWaitingReplay();
}

void PiecesNetworkTransform::OnCollisionEnter(const Collision& c) {
    const float speed = c.relativeVelocity.Length();
    if (isOwned()) {
        if (c.tag == Tags::Pieces && collisionWait) PlaySound(app(), "PiecePiece", speed / 10.0f);
        else if (c.tag == Tags::Walls) PlaySound(app(), "DiskWall", speed / 5.0f);
        else if (c.tag == Tags::Holes) PlaySound(app(), "PieceFall", 1.0f);
        return;
    }
    if (c.tag == Tags::Pieces && onceTrigger) PlaySound(app(), "PiecePiece", 0.1f);
    else if (c.tag == Tags::Walls && onceTrigger) PlaySound(app(), "DiskWall", 0.1f);
    else if (c.tag == Tags::Holes) PlaySound(app(), "PieceFall", 1.0f);
    ReleaseOnTouch(c, true);
}

void PiecesNetworkTransform::OnCollisionStay(const Collision& c) {
    if (!isOwned()) ReleaseOnTouch(c, false);
}

void PiecesNetworkTransform::ReleaseOnTouch(const Collision& c, bool newContact) {
    // The queen is a body like the others: a replayed queen that reaches a piece releases it too.
    const bool mover = c.tag == Tags::Disk || c.tag == Tags::Pieces || c.tag == Tags::Reda;
    if (!mover || onceTrigger || !collisionWait) return;
    if (!newContact) {
        const BodyNetworkTransform* other = c.gameObject ? c.gameObject->GetComponent<BodyNetworkTransform>() : nullptr;
        if (!other || !other->ReplayMovedIt()) return;
    }
    onceTrigger = true;
    collisionWait = false;
}
