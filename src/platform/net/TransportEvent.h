#pragma once
// What a transport reports to the layer above, collected while the io_context is polled and
// handed over afterwards, so no game code ever runs inside an Asio handler.
#include <cstdint>
#include <string>
#include <vector>

struct TransportEvent {
    enum class Kind { Connected, Frame, Disconnected, ConnectFailed };
    Kind kind = Kind::Frame;
    // Unique per socket for the transport's life: a number is reused, a serial never, so a late
    // event of a closed socket can never be taken for its successor's.
    std::uint64_t serial = 0;
    int number = -1;
    std::string address;
    std::vector<std::uint8_t> payload;
    std::string reason;
    // The peer broke the protocol or the budget (as opposed to leaving or a network error).
    bool fault = false;
    // Closed by the transport itself, to keep under its cap of sockets (counted there).
    bool dropped = false;
};
