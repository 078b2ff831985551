#pragma once
// A white or black piece's transform (the queen's derives from it). The striking peer samples it
// from the strike on; every other peer plays it back with the rest of the board (see
// BodyNetworkTransform). The referee's turn hand-over resets it through RpcClearQueue, before the
// pieces change hands.
#include <memory>

#include "sync/BodyNetworkTransform.h"
#include "sync/PositionPackages.h"

class PiecesNetworkTransform : public BodyNetworkTransform {
public:
    using PositionPackage = PiecesPositionPackage;
    // While it moves, as often as the striker: a watcher plays a step only once every change up
    // to it has arrived (see StrikeReplay).
    static constexpr float kDefaultSendRate = 0.1f;
    // Contacts of replayed bodies slower than this (units/s) are silent: pieces of a resting pack.
    static constexpr float kSilentSpeed = 0.05f;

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

    // Host only: resets the piece on every peer for a new turn.
    void ClearQueue();

    bool Sampling() const override { return sendPos; }

protected:
    explicit PiecesNetworkTransform(std::unique_ptr<PositionStream> stream);
    void SetHit() override;
    void Connect() override;
    void Disconnect() override;
    virtual void PlayEnableSound();

private:
    void ResetForTurn();
    void SetKinematic(bool on);
    // A contact on a watching peer sounds by how fast the playback brought the two together.
    void SoundReplayedContact(const Collision& collision);
    // A contact with a piece or a cushion at `speed` (units/s); others make no sound here.
    void SoundContact(const std::string& tag, float speed);

    SubscriptionSet resetSubscriptions_;
};
