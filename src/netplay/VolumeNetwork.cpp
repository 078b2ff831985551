#include "netplay/VolumeNetwork.h"

#include <cmath>

#include "platform/core/App.h"
#include "platform/core/Log.h"
#include "sync/BatchRelay.h"

VolumeNetwork::Statics& VolumeNetwork::S(App& app) { return app.Statics<Statics>(); }

VolumeNetwork* VolumeNetwork::volumeNetworkInstance(App& app) {
    VolumeNetwork* current = S(app).volumeNetworkInstance.Get();
    // Destroys wait for the end of the frame; a relay already on its way out is no longer current,
    // so the next turn's relay, enabled in the same frame, takes over at once.
    return current && !current->DestroyRequested() && !current->gameObject().Destroyed() ? current : nullptr;
}

void VolumeNetwork::OnEnable() {
    if (!volumeNetworkInstance(app())) S(app()).volumeNetworkInstance = this;
    volumePacketManeger = std::make_unique<NetworkPacketManeger<VolumePackage>>();
    batches_ = volumePacketManeger->onRequirePackageTransmit.Subscribe(
        [this](const std::vector<std::uint8_t>& batch) { TransmitVolumePackagesToAll(batch); });
    volumePacketManeger->sendSpeed(networkSendRate);
}

void VolumeNetwork::OnDestroy() { batches_.Reset(); }

void VolumeNetwork::Update() {
    if (volumePacketManeger) (void)volumePacketManeger->Tick();
}

void VolumeNetwork::SetVolume(float volume) {
    if (volumePacketManeger) volumePacketManeger->AddPackages(VolumePackage{volume});
}

float VolumeNetwork::GetVolume() {
    if (!volumePacketManeger) return kUnheardVolume;
    auto next = volumePacketManeger->GetNextDataReceived();
    return next ? next->volume : kUnheardVolume;
}

void VolumeNetwork::TransmitVolumePackagesToAll(const std::vector<std::uint8_t>& batch) {
    // Only the relay's owner may send; any other copy would be refused as a foreign command.
    if (isOwned()) CmdTransmitVolumePackagesToAll(batch);
}

void VolumeNetwork::RelayOnServer(const std::vector<std::uint8_t>& batch) {
    static constexpr BatchRelay<VolumePackage> kRelay{"volume", "volumes", kMostVolumesPerBatch};
    const int connection = netIdentity()->ownerConnectionId();
    auto out = kRelay.Pass(batch, connection, [&](const VolumePackage& record) -> std::optional<VolumePackage> {
        if (std::isfinite(record.volume) && record.volume >= 0 && record.volume <= kLoudest) return record;
        Log::Warn("Dropped a volume of {} from connection {}", record.volume, connection);
        return std::nullopt;
    });
    if (out) RpcReceiveVolumeOnClient(*out);
}

void VolumeNetwork::ReceiveOnClient(const std::vector<std::uint8_t>& data) {
    // The owner played these itself.
    if (!isOwned() && volumePacketManeger) (void)volumePacketManeger->ReceiveData(data);  // the queue logs a batch it refuses
}
