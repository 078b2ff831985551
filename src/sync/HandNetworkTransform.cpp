#include "sync/HandNetworkTransform.h"

#include <cmath>
#include <string>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "sync/StrikeReplay.h"

namespace {
constexpr float kMovedSquared = 1e-10f;
}  // namespace

HandNetworkTransform::Queue& HandNetworkTransform::transformPacketManeger() {
    if (!m_TransformPacketManeger) {
        m_TransformPacketManeger = std::make_unique<Queue>();
        if (isOwned()) {
            transmit_ = m_TransformPacketManeger->onRequirePackageTransmit.Subscribe(
                [this](const Bytes& batch) { TransmitTransformPackagesToAll(batch); });
        }
    }
    return *m_TransformPacketManeger;
}

Transform* HandNetworkTransform::Pivot() const {
    GameObject* pivot = handPivot.Get();
    return pivot ? &pivot->transform() : nullptr;
}

void HandNetworkTransform::Start() {
    currentPosition = transform().position();
    if (Transform* pivot = Pivot()) currentRotation = pivot->localEulerAngles();
    transformPacketManeger().sendSpeed(networkSendRate);
}

void HandNetworkTransform::Update() {
    SendPosition();
    UpdatePosition();
    WithdrawWithTheStrike();
    (void)transformPacketManeger().Tick();
}

void HandNetworkTransform::SendPosition() {
    if (!isOwned()) return;
    Transform* pivot = Pivot();
    const Vec3 position = transform().position();
    const Vec3 angles = pivot ? pivot->localEulerAngles() : currentRotation;
    const Vec3 d = position - currentPosition;
    const bool moved = d.x * d.x + d.y * d.y + d.z * d.z >= kMovedSquared;
    if (!moved && angles.y == currentRotation.y) return;
    currentPosition = position;
    currentRotation = angles;
    transformPacketManeger().AddPackages({position.x, position.y, position.z, angles.y});
}

void HandNetworkTransform::UpdatePosition() {
    if (isOwned()) return;
    const std::optional<TransformPackage> next = transformPacketManeger().GetNextDataReceived();
    if (!next) return;
    transform().SetPosition({next->posX, next->posY, next->posZ});
    if (Transform* pivot = Pivot()) pivot->SetLocalRotation(Quat::Euler(0.0f, next->rotY, 0.0f));
}

void HandNetworkTransform::WithdrawWithTheStrike() {
    if (isOwned()) return;
    GameObject* model = hand.Get();
    if (!model || !model->activeSelf()) return;
    const float now = app().time.time;
    if (!withdrawAt_) {
        // Each turn's hand is new and the replay begins over with the turn's striker, so a shown
        // step belongs to this hand's strike.
        const StrikeReplay& replay = StrikeReplay::Of(app());
        if (replay.Ended() || replay.ShownStep() < 0) return;
        withdrawAt_ = now + withdrawAfter;
    }
    if (now >= *withdrawAt_) model->SetActive(false);
}

void HandNetworkTransform::TransmitTransformPackagesToAll(const Bytes& batch) { CmdTransmitTransformPackagesToAll(batch); }

bool HandNetworkTransform::Admit(const Bytes& batch, bool countRate, ReceivedBatchCheck& check) {
    const std::string body = "the hand '" + gameObject().name + "' (net id " + std::to_string(netId()) + ")";
    auto records = transformPacketManeger().ReadBytes(batch);
    if (!records) {
        Log::Warn("Dropped a {}-byte batch for {} that is no batch of its transforms", batch.size(), body);
        return false;
    }
    std::vector<Vec3> positions;
    for (const TransformPackage& r : records.Value()) {
        if (!std::isfinite(r.rotY)) {
            Log::Warn("Dropped a batch for {}: a yaw of {} is no angle", body, r.rotY);
            return false;
        }
        positions.push_back({r.posX, r.posY, r.posZ});
    }
    return check.Admit(positions, app().time.time, countRate, body);
}

void HandNetworkTransform::RelayToAll(const Bytes& batch) {
    if (Admit(batch, true, serverCheck_)) RpcTransmitTransformPackagesToAll.ToOthers(batch);
}

void HandNetworkTransform::ReceiveOnClient(const Bytes& batch) {
    // Only the host's own client still hears its own hand, and it never plays those records back:
    // queued, they would pile up for the whole match.
    if (isOwned()) return;
    if (Admit(batch, false, clientCheck_)) (void)transformPacketManeger().ReceiveData(batch);
}
