#pragma once
// Carries the loudness of the striker's contact sounds from the striking peer to the others: the
// owning peer plays each contact at the volume of its impact and passes that volume on; the
// others, whose copies of the striker only replay positions, play the striker's wall contacts at
// the volumes that arrive, one per contact, oldest first. One relay per peer is the current one;
// a turn object carries it, so each turn's relay takes over from the last.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/net/RemoteCall.h"
#include "sync/NetworkPacketManeger.h"
#include "sync/VolumePackage.h"

class VolumeNetwork : public NetworkBehaviour {
public:
    struct Statics {
        Handle<VolumeNetwork> volumeNetworkInstance;
    };
    static Statics& S(App& app);
    // The peer's current relay, or nullptr.
    static VolumeNetwork* volumeNetworkInstance(App& app);

    // What a peer plays when no volume has arrived for a contact.
    static constexpr float kUnheardVolume = 0.1f;
    // The host passes on at most this many volumes from one batch, each within [0, kLoudest].
    static constexpr std::size_t kMostVolumesPerBatch = 32;
    // The bytes of a volume batch as a call argument: a batch of kMostVolumesPerBatch written by
    // the game takes about 1 KiB; the rest is room for a sender that queued more, or another
    // writer's layout.
    static constexpr std::size_t kMostBatchBytes = 4096;
    static constexpr float kLoudest = 10.0f;

    float networkSendRate = 0.1f;

    Command<std::vector<std::uint8_t>> CmdTransmitVolumePackagesToAll{this, "CmdTransmitVolumePackagesToAll",
                                                                      &VolumeNetwork::RelayOnServer,
                                                                      {MostBytes{kMostBatchBytes}}};
    ClientRpc<std::vector<std::uint8_t>> RpcReceiveVolumeOnClient{this, "RpcReceiveVolumeOnClient",
                                                                 &VolumeNetwork::ReceiveOnClient,
                                                                 {MostBytes{kMostBatchBytes}}};

    void SetVolume(float volume);
    // The oldest volume received and not yet played, or kUnheardVolume.
    float GetVolume();

    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TransmitVolumePackagesToAll(const std::vector<std::uint8_t>& batch);
    void RelayOnServer(const std::vector<std::uint8_t>& batch);
    void ReceiveOnClient(const std::vector<std::uint8_t>& data);

    std::unique_ptr<NetworkPacketManeger<VolumePackage>> volumePacketManeger;
    Subscription batches_;
};
