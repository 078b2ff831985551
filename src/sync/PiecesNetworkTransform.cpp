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
    sendPos = false;
    SetKinematic(true);
}

void PiecesNetworkTransform::SetKinematic(bool on) {
    if (Rigidbody* rb = Body(); rb && rb->isKinematic() != on) rb->SetKinematic(on);
}

void PiecesNetworkTransform::SetHit() {
    SetKinematic(false);
    sendPos = true;
    BeginSampling();
}

void PiecesNetworkTransform::FixedUpdate() { StepStrike(sendPos); }

void PiecesNetworkTransform::ClearQueue() {
    if (!isServer()) {
        Log::Warn("ClearQueue on {} called where no server is active", Describe());
        return;
    }
    RpcClearQueue();
}

void PiecesNetworkTransform::ResetForTurn() {
    sendPos = false;
    ForgetStrike();
    currentPosition = transform().position();
    SetKinematic(true);
}

void PiecesNetworkTransform::OnCollisionEnter(const Collision& c) {
    if (c.tag == Tags::Holes) {
        PlaySound(app(), "PieceFall", 1.0f);
        return;
    }
    if (!isOwned()) {
        SoundReplayedContact(c);
        return;
    }
    // Touches before the strike (a piece put back into the pack) are silent.
    if (c.tag != Tags::Pieces || sendPos) SoundContact(c.tag, c.relativeVelocity.Length());
}

void PiecesNetworkTransform::SoundReplayedContact(const Collision& c) {
    // Played-back bodies are moved, not pushed, so the physics sees no speed in their contacts.
    const BodyNetworkTransform* other = c.gameObject ? c.gameObject->GetComponent<BodyNetworkTransform>() : nullptr;
    const float speed = (ReplayVelocity() - (other ? other->ReplayVelocity() : Vec3{})).Length();
    if (speed >= kSilentSpeed) SoundContact(c.tag, speed);
}

void PiecesNetworkTransform::SoundContact(const std::string& tag, float speed) {
    if (tag == Tags::Pieces) PlaySound(app(), "PiecePiece", speed / 10.0f);
    else if (tag == Tags::Walls) PlaySound(app(), "DiskWall", speed / 5.0f);
}
