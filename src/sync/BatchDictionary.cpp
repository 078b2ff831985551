#include "sync/BatchDictionary.h"

#include "platform/core/App.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkServer.h"
#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/TransformPackage.h"
#include "sync/VolumePackage.h"

namespace {

template <class T>
void Append(std::vector<std::uint8_t>& out) {
    PackageList<T> one;
    one.Add(T{});
    auto batch = BatchCodec<T>::Encode(one);
    if (batch) out.insert(out.end(), batch.Value().begin(), batch.Value().end());
}

}  // namespace

std::vector<std::uint8_t> BatchDictionary::Bytes() {
    std::vector<std::uint8_t> out;
    Append<ChatPackage>(out);
    Append<VolumePackage>(out);
    Append<RedaPositionPackage>(out);
    Append<TransformPackage>(out);
    Append<DiskPositionPackage>(out);
    Append<PiecesPositionPackage>(out);
    return out;
}

void BatchDictionary::Install(App& app) {
    const std::vector<std::uint8_t> bytes = Bytes();
    app.Service<NetworkServer>().Transport().SetStreamDictionary(bytes);
    app.Service<NetworkClient>().Transport().SetStreamDictionary(bytes);
}
