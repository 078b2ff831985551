#pragma once
// A body transform's packet queue seen through world positions, so that the striker, the pieces
// and the queen share one component design while each keeps its own record class (and with it
// the class name its batches carry).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "sync/NetworkPacketManeger.h"

class PositionStream {
public:
    using Bytes = std::vector<std::uint8_t>;
    virtual ~PositionStream() = default;

    virtual void SetSendSpeed(float seconds) = 0;
    virtual void Add(Vec3 position) = 0;
    virtual std::size_t Outgoing() const = 0;
    virtual void Tick() = 0;
    [[nodiscard]] virtual Subscription OnBatch(std::function<void(const Bytes&)> send) = 0;

    // The batch's positions in the sender's order, or nothing when it does not decode as ours.
    virtual std::optional<std::vector<Vec3>> Decode(std::span<const std::uint8_t> bytes) const = 0;
    virtual bool Receive(std::span<const std::uint8_t> bytes) = 0;
    virtual std::optional<Vec3> Next() = 0;
    virtual std::size_t Waiting() const = 0;
    virtual void Clear() = 0;
};

template <class P>
class PositionQueue final : public PositionStream {
public:
    void SetSendSpeed(float seconds) override { queue_.sendSpeed(seconds); }
    void Add(Vec3 p) override { queue_.AddPackages(P{p.x, p.y, p.z}); }
    std::size_t Outgoing() const override { return queue_.Packages().Count(); }
    void Tick() override { (void)queue_.Tick(); }  // an encoding failure is logged by the queue
    Subscription OnBatch(std::function<void(const Bytes&)> send) override {
        return queue_.onRequirePackageTransmit.Subscribe(std::move(send));
    }
    std::optional<std::vector<Vec3>> Decode(std::span<const std::uint8_t> bytes) const override {
        auto records = queue_.ReadBytes(bytes);
        if (!records) return std::nullopt;
        std::vector<Vec3> out;
        out.reserve(records.Value().size());
        for (const P& r : records.Value()) out.push_back({r.x, r.y, r.z});
        return out;
    }
    bool Receive(std::span<const std::uint8_t> bytes) override { return static_cast<bool>(queue_.ReceiveData(bytes)); }
    std::optional<Vec3> Next() override {
        auto r = queue_.GetNextDataReceived();
        if (!r) return std::nullopt;
        return Vec3{r->x, r->y, r->z};
    }
    std::size_t Waiting() const override { return queue_.ReceivedCount(); }
    void Clear() override { queue_.ClearQueue(); }

private:
    NetworkPacketManeger<P> queue_;
};
