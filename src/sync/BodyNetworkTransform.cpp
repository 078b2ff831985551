#include "sync/BodyNetworkTransform.h"

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Squared distance below which a sample counts as unchanged.
constexpr float kMovedSquared = 1e-10f;
// A resting body's batch, one record a step and a step or two of the timer's rounding, stays one
// that every peer admits.
static_assert(BodyNetworkTransform::kRestingSendRate / kFixedStep + 2 <= ReceivedBatchCheck::kMaxRecordsPerBatch);
}  // namespace

BodyNetworkTransform::BodyNetworkTransform(std::unique_ptr<PositionStream> stream, float defaultSendRate)
    : networkSendRate(defaultSendRate), stream_(std::move(stream)) {}

void BodyNetworkTransform::Awake() { ComponentList<BodyNetworkTransform>::Of(app()).Add(*this); }

void BodyNetworkTransform::OnEnable() {
    if (started_) Connect();
}

void BodyNetworkTransform::OnDisable() { Disconnect(); }

void BodyNetworkTransform::Connect() {
    subscriptions_.Clear();
    subscriptions_ += stream_->OnBatch([this](const Bytes& batch) { TransmitPositionPackagesToAll(batch); });
    for (const SyncSignal& signal : listensTo) subscriptions_ += signal(app(), [this] { SetHit(); });
}

void BodyNetworkTransform::Disconnect() { subscriptions_.Clear(); }

void BodyNetworkTransform::Start() {
    started_ = true;
    Connect();
    currentPosition = transform().position();
    stream_->SetSendSpeed(networkSendRate);
}

void BodyNetworkTransform::BeginSampling() {
    sampled_ = {};
    lastMove_ = -1;
    samplingOver_ = false;
    StrikeReplay::Of(app()).BeginSampling();
}

void BodyNetworkTransform::StepStrike(bool sampling) {
    if (sampling && isOwned() && !samplingOver_) {
        if (!StrikeReplay::Of(app()).SamplingDone(app())) {
            Sample();
        } else {
            samplingOver_ = true;
            // Only rest waits in a resting body's queue, and a record sent now would reach the
            // peers after the strike's end; the striker's last records still go, they end it.
            if (!IsClock()) stream_->Clear();
            stream_->SetSendSpeed(networkSendRate);
        }
    }
    if (!isOwned()) Replay();
    stream_->Tick();
}

void BodyNetworkTransform::Sample() {
    // Every step, moved or not: the record's place in the stream is its step. A record the host
    // would refuse would leave a gap in the steps, so a body gone beyond what it accepts (one
    // falling off the board) is reported where it was last within.
    Vec3 now = transform().position();
    if (!ReceivedBatchCheck::OnBoard(now)) now = currentPosition;
    // Measured from where it last moved, so that a slow creep cannot add up unreported.
    const Vec3 d = now - movedFrom_;
    if (d.x * d.x + d.y * d.y + d.z * d.z >= kMovedSquared || sampled_.count == 0) {
        lastMove_ = sampled_.count;
        movedFrom_ = now;
    }
    currentPosition = now;
    // A body at rest repeats the place it came to rest at, not the solver's jitter below the
    // threshold: identical records deflate to almost nothing on the wire.
    sampled_.Note(movedFrom_);
    stream_->Add(movedFrom_);
    // A body that moved lately sends at its own rate, so every change reaches the peers within
    // the clock's margin; at rest it sends its unchanged records slowly.
    const bool quick = IsClock() || sampled_.count - 1 - lastMove_ < StrikeReplay::kClockMargin;
    stream_->SetSendSpeed(quick ? networkSendRate : kRestingSendRate);
}

void BodyNetworkTransform::Replay() {
    const int step = StrikeReplay::Of(app()).PlaybackStep(app());
    const bool starting = shown_ < 0;
    std::optional<Vec3> next;
    int taken = 0;
    // One record a step; more only when the playback jumps ahead after a long stall.
    while (shown_ < step) {
        const std::optional<Vec3> record = stream_->Next();
        if (!record) break;
        ++shown_;
        ++taken;
        next = record;
    }
    if (!next) return;
    if (starting) OnReplayStarts();
    replayVelocity_ = (*next - transform().position()) / (kFixedStep * float(taken));
    replayMovedAt_ = app().time.fixedTime;
    SetBodyPosition(*next);
}

void BodyNetworkTransform::ForgetStrike() {
    stream_->Clear();
    heard_ = {};
    shown_ = -1;
}

Vec3 BodyNetworkTransform::ReplayVelocity() const {
    return replayMovedAt_ == app().time.fixedTime ? replayVelocity_ : Vec3{};
}

void BodyNetworkTransform::SetBodyPosition(Vec3 p) { transform().SetPosition(p); }

Rigidbody* BodyNetworkTransform::Body() { return gameObject().GetComponent<Rigidbody>(); }

std::string BodyNetworkTransform::Describe() const {
    return "'" + gameObject().name + "' (net id " + std::to_string(netId()) + ")";
}

void BodyNetworkTransform::TransmitPositionPackagesToAll(const Bytes& batch) { CmdTransmitPositionPackagesToAll(batch); }

std::optional<std::vector<Vec3>> BodyNetworkTransform::Admitted(const Bytes& batch, ReceivedBatchCheck& check,
                                                               bool countRate) {
    auto positions = stream_->Decode(batch);
    if (!positions) {
        Log::Warn("Dropped a {}-byte batch for {} that is no batch of its positions", batch.size(), Describe());
        return std::nullopt;
    }
    if (!check.Admit(*positions, app().time.time, countRate, Describe())) return std::nullopt;
    return positions;
}

void BodyNetworkTransform::RelayToAll(const Bytes& batch) {
    if (Admitted(batch, serverCheck_, true)) RpcReceivePositionOnClient.ToOthers(batch);
}

void BodyNetworkTransform::ReceiveOnClient(const Bytes& batch) {
    // The host has paced the batches already; its own client would otherwise count them twice.
    const auto positions = Admitted(batch, clientCheck_, false);
    if (!positions) return;
    if (!stream_->Receive(batch)) return;
    if (positions->empty()) return;
    for (Vec3 p : *positions) heard_.Note(p);
    lastReceived_ = positions->back();
    lastArrival_ = app().time.time;
}

void BodyNetworkTransform::Settle() {
    if (isOwned() || !lastReceived_) return;
    stream_->Clear();
    shown_ = heard_.count - 1;
    lastCorrection_ = Distance(transform().position(), *lastReceived_);
    SetBodyPosition(*lastReceived_);
}

void BodyNetworkTransform::SettleAll(App& app) {
    ForEach(app, [](BodyNetworkTransform* body) { body->Settle(); });
    StrikeReplay::Of(app).End();
}
