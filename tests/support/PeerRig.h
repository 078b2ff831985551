#pragma once
// What every loopback rig does with its peers, whatever a peer is: it owns them, steps the ones
// that are not frozen and the extra polls once a frame, and waits (bounded) for a condition. A
// rig derives from it and adds how its peers host and join.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkServer.h"
#include "support/StepUntil.h"

template <class Peer>
class PeerRig {
public:
    ~PeerRig() {
        // Each TestApp made itself current in turn: undo in the opposite order.
        while (!peers_.empty()) peers_.pop_back();
    }
    template <class... Args>
    Peer& Add(Args&&... args) {
        peers_.push_back(std::make_unique<Peer>(std::forward<Args>(args)...));
        return *peers_.back();
    }
    // A frozen peer is not stepped: it neither reads nor sends, as a stopped process.
    void Step() {
        for (auto& p : peers_)
            if (!p->frozen) p->app().Frame(kFixedStep);
        for (auto& s : extraPolls) s();
    }
    // Steps until `done` or `maxFrames` frames (see StepUntil).
    bool Until(const std::function<bool()>& done, int maxFrames = 1500) {
        return StepUntil([this] { Step(); }, done, maxFrames);
    }
    void Frames(int n) { Until([] { return false; }, n); }

    std::uint16_t port = 0;
    std::vector<std::function<void()>> extraPolls;

private:
    std::vector<std::unique_ptr<Peer>> peers_;
};

// Host only: the numbers of the open connections (handshake done), in order, the host's own included.
inline std::vector<int> ConnectionIdsOf(NetworkServer& server) {
    std::vector<int> ids;
    for (NetworkConnection* c : server.Connections()) ids.push_back(c->connectionId);
    return ids;
}
