#pragma once
// Packet queue of one record class T.
//
// Sending side: the owner adds records as it samples them and calls Tick() once per physics step
// (or frame); at the send interval everything added since the last send leaves as one batch through
// onRequirePackageTransmit. Receiving side: the owner hands each arriving batch to ReceiveData() and
// takes the records back one at a time, oldest first, with GetNextDataReceived().
//
// Records are plain values; the queue hands out copies, which is what sharing an immutable record
// by reference amounts to.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Result.h"
#include "sync/nrbf/BatchCodec.h"
#include "sync/nrbf/PackageList.h"
#include "sync/nrbf/RecordTraits.h"

template <class T>
class NetworkPacketManeger {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Send intervals below this are read as this (and stored), so a misconfigured owner cannot
    // flood the server with a batch every step.
    static constexpr float kMinSendSpeed = 0.1f;

    // Raised by Tick() with each finished batch.
    ClassEvent<NetworkPacketManeger, const Bytes&> onRequirePackageTransmit;

    // Send interval in seconds. Reading floors it (and stores the floor); writing stores as given.
    float sendSpeed() {
        if (!(m_SendSpeed >= kMinSendSpeed)) m_SendSpeed = kMinSendSpeed;  // NaN too
        return m_SendSpeed;
    }
    void sendSpeed(float seconds) { m_SendSpeed = seconds; }

    // Read-only: records join the list only through AddPackages, which screens them.
    const PackageList<T>& Packages() const { return m_Packages; }

    // Appends the record, unless it holds a number no batch may carry (NaN, an infinity): that
    // record is dropped with a warning, since queued it would make the whole batch, and with it
    // every good sample beside it, unreadable to every peer.
    void AddPackages(T package) {
        if (const auto bad = BatchCodec<T>::UnsendableMember(package)) {
            Log::Warn("Dropped a {} record before sending: member '{}' is {}, not a finite number", RecordName(),
                      bad->member, bad->value);
            return;
        }
        m_Packages.Add(std::move(package));
    }

    // Empties both lists; the send accumulator carries on.
    void ClearQueue() {
        receivePackages.clear();
        m_Packages.Clear();
    }

    // Sends when the accumulated steps pass one send interval and there is something to send.
    // The accumulator restarts at zero on a send, and also when a send finds nobody listening
    // (the records then stay for a later send). Fails only if the batch cannot be encoded, in
    // which case the records stay and nothing is sent.
    Status Tick() {
        // Kept in float32 step by step: the send step (every 6th call at 0.1 s) depends on it.
        const float step = (1.0f / sendSpeed()) * kFixedStep;
        nextTick += step;
        if (!(nextTick > 1.0f) || m_Packages.Empty()) return Status::Success();
        nextTick = 0.0f;
        if (!onRequirePackageTransmit.HasSubscribers()) return Status::Success();
        Result<Bytes> batch = CreateBytes();
        if (!batch) return Status::Failure(batch.Error());
        m_Packages.Clear();
        onRequirePackageTransmit.Raise(batch.Value());
        return Status::Success();
    }

    // Encodes the outgoing list without clearing it.
    Result<Bytes> CreateBytes() const {
        Result<Bytes> batch = BatchCodec<T>::Encode(m_Packages);
        if (!batch) {
            Log::Error("Could not encode a batch of {} {} records: {}", m_Packages.Count(), RecordName(),
                          batch.Error());
        }
        return batch;
    }

    Result<std::vector<T>> ReadBytes(std::span<const std::uint8_t> bytes) const {
        return BatchCodec<T>::Decode(bytes);
    }

    // Queues every record of the batch, in the sender's order; a batch that fails to decode queues
    // nothing, is logged, and its error returned to the caller.
    Status ReceiveData(std::span<const std::uint8_t> bytes) {
        Result<std::vector<T>> records = ReadBytes(bytes);
        if (!records) {
            Log::Warn("Rejected a {}-byte batch of {} records: {}", bytes.size(), RecordName(), records.Error());
            return Status::Failure(records.Error());
        }
        for (T& record : records.Value()) receivePackages.push_back(std::move(record));
        return Status::Success();
    }

    // The oldest received record, removed from the queue; nothing when none is waiting.
    std::optional<T> GetNextDataReceived() {
        if (receivePackages.empty()) return std::nullopt;
        std::optional<T> next(std::move(receivePackages.front()));
        receivePackages.pop_front();
        return next;
    }

    std::size_t ReceivedCount() const { return receivePackages.size(); }

private:
    static constexpr std::string_view RecordName() { return RecordTraits<T>::qualifiedName; }

    float m_SendSpeed = 0.2f;
    float nextTick = 0.0f;
    PackageList<T> m_Packages;
    // Whether it was ever created is not observable (an absent queue and an empty one both yield
    // nothing), so it simply starts empty.
    std::deque<T> receivePackages;
};
