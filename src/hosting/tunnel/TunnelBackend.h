#pragma once
// One way of giving the host's game port a public face (listening ourselves, a remote forward...).
// Both operations run on the plugin's thread only.
#include <cstdint>
#include <functional>
#include <optional>

class TunnelBackend {
public:
    // Why a tunnel did not open, as far as the hosting screen tells players apart.
    enum class Failure {
        ServerError,   // unreachable, refused, timed out, or anything else
        VersionError,  // the server speaks a protocol version (or algorithms) we cannot use
    };
    struct Result {
        // The public port; none when the tunnel could not open, for `failure`.
        std::optional<std::uint16_t> publicPort;
        Failure failure = Failure::ServerError;
    };
    // Called exactly once per Open, also when Close comes first (then without a port).
    using Opened = std::function<void(const Result& result)>;

    virtual ~TunnelBackend() = default;
    virtual void Open(Opened opened) = 0;
    // Closes the public side and every connection it forwards; a no-op when not open.
    virtual void Close() = 0;
};
