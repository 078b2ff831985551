#pragma once
// What the striker's, the pieces' and the queen's transforms share. The peer whose player struck
// owns the body and runs its physics; from the strike signal on it samples the body's world
// position at every physics step, moved or not, until the strike's bodies have come to rest, and
// its queue sends batches (quickly while the body moves, slowly at rest: see StrikeReplay) to the
// host, which checks and relays them to every client. Every peer that does not own the body plays
// the records back, one step of the strike per physics step, on the one clock StrikeReplay keeps
// for all bodies of the strike.
//
// When the host ends a strike every watching peer puts each body where its owner last reported
// it (Settle); the playback has normally shown that position already, and the correction says
// by how much it had not.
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
#include "sync/StrikeReplay.h"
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
                                                    &BodyNetworkTransform::RelayToAll,
                                                    {MostBytes{ReceivedBatchCheck::kMostBatchBytes}}};
    ClientRpc<Bytes> RpcReceivePositionOnClient{this, "RpcReceivePositionOnClient",
                                                &BodyNetworkTransform::ReceiveOnClient,
                                                {MostBytes{ReceivedBatchCheck::kMostBatchBytes}}};

    // On a peer that does not own the body: drops the records not yet played and puts the body at
    // the last position received. Nothing when this peer owns it or nothing was ever received.
    void Settle();
    // Settles every body transform of the App, and the replay stops until the next strike.
    static void SettleAll(App& app);
    // Every body transform of the App, as a scan for them would find them (see ComponentList).
    template <class F>
    static void ForEach(App& app, F&& visit);

    // The send interval of a body at rest during a strike: its records only repeat its place, and
    // those still queued when the strike ends are never sent. As long as a batch may hold
    // (ReceivedBatchCheck::kMaxRecordsPerBatch records, one a step), less a few for the timer.
    static constexpr float kRestingSendRate = 1.2f;

    // The owner samples this body for the strike under way.
    virtual bool Sampling() const = 0;
    // The strike's clock (the striker): always sent at its own rate.
    virtual bool IsClock() const { return false; }
    // This strike's samples on the owner, and the records received here (every peer, the owner's
    // own copy included, receives the host's relay).
    const StrikeTrack& Sampled() const { return sampled_; }
    const StrikeTrack& Heard() const { return heard_; }
    // Game time at which this body's latest record arrived; none yet.
    std::optional<float> LastArrival() const { return lastArrival_; }

    std::optional<Vec3> LastReceived() const { return lastReceived_; }
    // On a watching peer: the speed the playback gave the body in this physics step (zero when it
    // did not move it), for the sounds of its contacts.
    Vec3 ReplayVelocity() const;
    // How far the last Settle moved the body: what the playback had not shown.
    float LastCorrection() const { return lastCorrection_; }
    // A name for log lines: the object and its net id.
    std::string Describe() const;
    std::size_t OutgoingCount() const { return stream_->Outgoing(); }
    std::size_t WaitingCount() const { return stream_->Waiting(); }

protected:
    BodyNetworkTransform(std::unique_ptr<PositionStream> stream, float defaultSendRate);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Subscribes the queue and the signals. Called from Start, since the template fills the signal
    // lists after the component is added, and from every later OnEnable.
    virtual void Connect();
    virtual void Disconnect();
    // The answer to the strike signal.
    virtual void SetHit() = 0;
    // Just before the playback first moves this body in a strike.
    virtual void OnReplayStarts() {}

    // The owner's strike begins: samples count from step 0 again.
    void BeginSampling();
    // One physics step: the owner's sample while `sampling` and the strike has not come to rest,
    // a watching peer's playback, the queue's tick.
    void StepStrike(bool sampling);
    // A new turn: nothing received or played of the last strike counts any more.
    void ForgetStrike();
    void SetBodyPosition(Vec3 p);
    Rigidbody* Body();

private:
    void Sample();
    void Replay();
    void TransmitPositionPackagesToAll(const Bytes& batch);
    // The batch's positions when it decodes as ours and `check` lets it through; else logged, nothing.
    std::optional<std::vector<Vec3>> Admitted(const Bytes& batch, ReceivedBatchCheck& check, bool countRate);
    void RelayToAll(const Bytes& batch);
    void ReceiveOnClient(const Bytes& batch);

    std::unique_ptr<PositionStream> stream_;
    ReceivedBatchCheck serverCheck_;
    ReceivedBatchCheck clientCheck_;
    std::optional<Vec3> lastReceived_;
    std::optional<float> lastArrival_;
    StrikeTrack sampled_;
    StrikeTrack heard_;
    // The step of the strike the playback showed last; -1 before any.
    int shown_ = -1;
    // The owner's last sample that moved, and where to.
    int lastMove_ = -1;
    Vec3 movedFrom_{};
    bool samplingOver_ = false;
    Vec3 replayVelocity_{};
    float replayMovedAt_ = -1;
    float lastCorrection_ = 0;
    SubscriptionSet subscriptions_;
    bool started_ = false;
};

#include "platform/core/ComponentList.h"

template <class F>
void BodyNetworkTransform::ForEach(App& app, F&& visit) {
    ComponentList<BodyNetworkTransform>::Of(app).ForEachLive(visit);
}
