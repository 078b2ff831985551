#pragma once
// What the striker's, the pieces' and the queen's transforms share. The peer whose player struck
// owns the body and runs its physics; after the strike signal it samples the body's world position
// every physics step in which it moved, and its queue sends batches to the host, which checks and
// relays them to every client. Every peer that does not own the body replays the positions; how
// and when the replay starts is each subclass's own.
//
// When the host ends a strike every watching peer first puts each body where its owner last
// reported it (Settle), so the boards the pieces are judged on agree whatever the replay's holds
// left unplayed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/net/RemoteCall.h"
#include "sync/PositionStream.h"
#include "sync/ReceivedBatchCheck.h"
#include "sync/SyncSignal.h"

class Rigidbody;

class BodyNetworkTransform : public NetworkBehaviour {
public:
    using Bytes = std::vector<std::uint8_t>;

    Vec3 currentPosition{};
    float networkSendRate;
    // The local player's strike; the template wires the striker's hit event here.
    std::vector<SyncSignal> listensTo;

    Command<Bytes> CmdTransmitPositionPackagesToAll{this, "CmdTransmitPositionPackagesToAll",
                                                    &BodyNetworkTransform::RelayToAll};
    ClientRpc<Bytes> RpcReceivePositionOnClient{this, "RpcReceivePositionOnClient",
                                                &BodyNetworkTransform::ReceiveOnClient};

    // On a peer that does not own the body: drops the replay still waiting and puts the body at the
    // last position received. Nothing when this peer owns it or nothing was ever received.
    void Settle();
    // Settles every body transform of the App.
    static void SettleAll(App& app);

    // A body that stays this close to where it last moved counts as resting: a piece balanced
    // on a hole's rim may rock there for ever.
    static constexpr float kRestDistance = 0.001f;

    // The game time at which this body last moved on the board as far as this peer knows: its own
    // sample on the owner, the arrival of a record elsewhere; -infinity before either. A body in a
    // hole or off the board does not count as moving, nor one rocking within kRestDistance.
    float LastMotionAt() const { return lastMotionAt_; }
    // The latest of LastMotionAt over every body transform of the App.
    static float LastMotionAnywhere(App& app);

    std::optional<Vec3> LastReceived() const { return lastReceived_; }
    // On a watching peer: the replay moved this body in the current physics step. A body pushed
    // along by the replay releases a waiting piece it was already touching.
    bool ReplayMovedIt() const;
    // A name for log lines: the object and its net id.
    std::string Describe() const;
    std::size_t OutgoingCount() const { return stream_->Outgoing(); }
    std::size_t WaitingCount() const { return stream_->Waiting(); }

protected:
    BodyNetworkTransform(std::unique_ptr<PositionStream> stream, float defaultSendRate);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Subscribes the queue and the signals. Called from Start, since the template fills the signal
    // lists after the component is added, and from every later OnEnable.
    virtual void Connect();
    virtual void Disconnect();
    // The answer to the strike signal.
    virtual void SetHit() = 0;
    // What a subclass ends when the body is settled (a replay routine that still waits).
    virtual void OnSettle() {}

    // Owner only: queues the position when the body has moved since the last sample, or when
    // `always` (the first sample of a strike, so the host hears of a strike in which nothing moved).
    void SendPosition(bool always = false);
    std::optional<Vec3> TakeNextReceived() { return stream_->Next(); }
    void TickQueue() { stream_->Tick(); }
    void ClearStream() { stream_->Clear(); }
    void SetBodyPosition(Vec3 p);
    Rigidbody* Body();

private:
    void TransmitPositionPackagesToAll(const Bytes& batch);
    // A sample or record at `p`: motion unless it stays within kRestDistance of the last.
    void NoteMotion(Vec3 p);
    // The batch's positions when it decodes as ours and `check` lets it through; else logged, nothing.
    std::optional<std::vector<Vec3>> Admitted(const Bytes& batch, ReceivedBatchCheck& check, bool countRate);
    void RelayToAll(const Bytes& batch);
    void ReceiveOnClient(const Bytes& batch);

    std::unique_ptr<PositionStream> stream_;
    ReceivedBatchCheck serverCheck_;
    ReceivedBatchCheck clientCheck_;
    std::optional<Vec3> lastReceived_;
    float lastMotionAt_;
    std::optional<Vec3> restAnchor_;
    SubscriptionSet subscriptions_;
    bool started_ = false;
    // The fixed step at which the replay last moved the body; none yet.
    std::optional<float> replayMovedAt_;
};
