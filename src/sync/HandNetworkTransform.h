#pragma once
// The aiming hand of the player whose turn it is: its owner streams the hand's world position and
// the pivot's yaw every frame it changes; the others apply one record per frame, with no hold, so
// everybody watches the aim. Only the yaw travels: watchers show the pivot level. A watcher takes
// the hand away as its owner does, `withdrawAfter` after the strike begins to show there.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/net/RemoteCall.h"
#include "sync/NetworkPacketManeger.h"
#include "sync/ReceivedBatchCheck.h"
#include "sync/TransformPackage.h"

class HandNetworkTransform : public NetworkBehaviour {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Queue = NetworkPacketManeger<TransformPackage>;
    static constexpr float kDefaultSendRate = 0.1f;

    Vec3 currentPosition{};
    Vec3 currentRotation{};
    Handle<GameObject> handPivot;  // set by the template
    Handle<GameObject> hand;       // the hand's model, set by the template
    float withdrawAfter = 0;       // set by the template, the owner's own delay
    float networkSendRate = kDefaultSendRate;

    Command<Bytes> CmdTransmitTransformPackagesToAll{this, "CmdTransmitTransformPackagesToAll",
                                                     &HandNetworkTransform::RelayToAll,
                                                     {MostBytes{ReceivedBatchCheck::kMostBatchBytes}}};
    ClientRpc<Bytes> RpcTransmitTransformPackagesToAll{this, "RpcTransmitTransformPackagesToAll",
                                                       &HandNetworkTransform::ReceiveOnClient,
                                                       {MostBytes{ReceivedBatchCheck::kMostBatchBytes}}};

    // Created on first read; a hand this peer owns at that moment transmits from it.
    Queue& transformPacketManeger();

    void Start() override;
    void Update() override;

private:
    void SendPosition();
    void UpdatePosition();
    void WithdrawWithTheStrike();
    void TransmitTransformPackagesToAll(const Bytes& batch);
    void RelayToAll(const Bytes& batch);
    void ReceiveOnClient(const Bytes& batch);
    bool Admit(const Bytes& batch, bool countRate, ReceivedBatchCheck& check);
    Transform* Pivot() const;

    std::unique_ptr<Queue> m_TransformPacketManeger;
    std::optional<float> withdrawAt_;
    Subscription transmit_;
    ReceivedBatchCheck serverCheck_;
    ReceivedBatchCheck clientCheck_;
};
