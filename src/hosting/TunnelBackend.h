#pragma once
// One way of giving the host's game port a public face (listening ourselves, a remote forward...).
// Both operations run on the plugin's thread only.
#include <cstdint>
#include <functional>
#include <optional>

class TunnelBackend {
public:
    // The public port, or none when the tunnel could not open. Called exactly once per Open.
    using Opened = std::function<void(std::optional<std::uint16_t> publicPort)>;

    virtual ~TunnelBackend() = default;
    virtual void Open(Opened opened) = 0;
    // Closes the public side and every connection it forwards; a no-op when not open.
    virtual void Close() = 0;
};
