#pragma once
// A white or black piece's transform (the queen's derives from it). On a watching peer a piece's
// replay waits until the replayed striker, another piece or the queen touches it there, so a
// piece never starts moving before what hits it has arrived. A touch is a new contact, or a
// contact that was already there when the replay moves the other body: pieces of the opening
// pack touch from the start, and the one pushed by its neighbour would otherwise never begin. The
// referee's turn hand-over resets it through RpcClearQueue; touches count again 1 s after each
// reset.
#include <memory>

#include "platform/core/Routine.h"
#include "sync/BodyNetworkTransform.h"
#include "sync/PositionPackages.h"

class PiecesNetworkTransform : public BodyNetworkTransform {
public:
    using PositionPackage = PiecesPositionPackage;
    static constexpr float kDefaultSendRate = 0.5f;
    static constexpr float kTouchArming = 1.0f;

    bool onceTrigger = false;
    bool executed = true;
    bool collisionWait = false;
    bool sendPos = false;
    // The referees' turn hand-over (raised on the host before the pieces change hands); the
    // template wires it.
    std::vector<SyncSignal> resetsOn;

    ClientRpc<> RpcClearQueue{this, "RpcClearQueue", &PiecesNetworkTransform::ResetForTurn};

    PiecesNetworkTransform();

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // Host only: resets the piece on every peer for a new turn.
    void ClearQueue();

protected:
    explicit PiecesNetworkTransform(std::unique_ptr<PositionStream> stream);
    void SetHit() override;
    void OnSettle() override;
    void Connect() override;
    void Disconnect() override;
    virtual void PlayEnableSound();

private:
    void UpdatePosition();
    // On a watching peer: the touch of a moving body lets this piece's replay start.
    void ReleaseOnTouch(const Collision& collision, bool newContact);
    Routine InetialLerp(Vec3 position);
    void ResetForTurn();
    void EndWaitingReplay();
    void SetKinematic(bool on);

    RoutineHandle lerp_;
    SubscriptionSet resetSubscriptions_;
};
