#pragma once
// What a transport has moved through its sockets: every byte written and read, frame headers
// included (TCP/IP's own headers are not seen here), and the frames they made (past the handshake,
// the deflated pieces: each holds the frames of one flush). A transport keeps
// one count over all its connections, closed ones included, so a figure taken across a session
// does not lose the peers that left.
#include <cstdint>

struct TrafficCount {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t framesSent = 0;
    std::uint64_t framesReceived = 0;

    std::uint64_t Bytes() const { return bytesSent + bytesReceived; }
};
