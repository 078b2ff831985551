#include "sync/BodyNetworkTransform.h"

#include <algorithm>
#include <limits>

#include "model/MatchModel.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Squared distance below which a body counts as not moved.
constexpr float kMovedSquared = 1e-10f;
// Only motion on the board keeps a strike waiting: a body in a hole's catch may rattle there for
// ever, one that left the board falls for ever, and neither changes how it is judged.
bool StillInPlay(Vec3 p) { return p.y >= kOnBoardMinY; }
}  // namespace

BodyNetworkTransform::BodyNetworkTransform(std::unique_ptr<PositionStream> stream, float defaultSendRate)
    : networkSendRate(defaultSendRate),
      stream_(std::move(stream)),
      lastMotionAt_(-std::numeric_limits<float>::infinity()) {}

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

void BodyNetworkTransform::SendPosition(bool always) {
    if (!isOwned()) return;
    const Vec3 now = transform().position();
    const Vec3 d = now - currentPosition;
    if (!always && d.x * d.x + d.y * d.y + d.z * d.z < kMovedSquared) return;
    currentPosition = now;
    NoteMotion(now);
    stream_->Add(now);
}

void BodyNetworkTransform::SetBodyPosition(Vec3 p) {
    if (p != transform().position()) replayMovedAt_ = app().time.fixedTime;
    transform().SetPosition(p);
}

bool BodyNetworkTransform::ReplayMovedIt() const {
    return replayMovedAt_ && *replayMovedAt_ == app().time.fixedTime;
}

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
    if (Admitted(batch, serverCheck_, true)) RpcReceivePositionOnClient(batch);
}

void BodyNetworkTransform::ReceiveOnClient(const Bytes& batch) {
    // The host has paced the batches already; its own client would otherwise count them twice.
    const auto positions = Admitted(batch, clientCheck_, false);
    if (!positions) return;
    if (!stream_->Receive(batch)) return;
    if (positions->empty()) return;
    lastReceived_ = positions->back();
    NoteMotion(positions->back());
}

void BodyNetworkTransform::Settle() {
    if (isOwned() || !lastReceived_) return;
    OnSettle();
    stream_->Clear();
    SetBodyPosition(*lastReceived_);
}

void BodyNetworkTransform::NoteMotion(Vec3 p) {
    if (!StillInPlay(p) || (restAnchor_ && Distance(*restAnchor_, p) <= kRestDistance)) return;
    restAnchor_ = p;
    lastMotionAt_ = app().time.time;
}

float BodyNetworkTransform::LastMotionAnywhere(App& app) {
    float latest = -std::numeric_limits<float>::infinity();
    for (BodyNetworkTransform* body : app.FindObjectsOfType<BodyNetworkTransform>())
        latest = std::max(latest, body->LastMotionAt());
    return latest;
}

void BodyNetworkTransform::SettleAll(App& app) {
    for (BodyNetworkTransform* body : app.FindObjectsOfType<BodyNetworkTransform>()) body->Settle();
}
