#pragma once
// The room ID and the tunnel address it comes from.
//
//   tunnel address   "0.carrom.local:13695"     room ID   "013695"
//                     | |            | |                   | |
//                     | suffix (13)  | port (5 digits)      | port
//                     server         colon at 14            server
//
// The host turns the plugin's address into the six-character room ID it shares; a joiner turns
// the room ID back into a host (the server character through "tunnelHosts", else character +
// suffix) and a port. A joiner may also type HOST:PORT, as players on one network read it off
// the host's dialog; an entry of six characters is always read as a room ID.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosting/tunnel/TunnelSettings.h"

// What the plugin's getRoomId reply asks the hosting screen to do.
struct HostReply {
    enum class Kind { RoomOpen, HotsPot, ServerError, VersionError };
    Kind kind = Kind::ServerError;
    std::string roomId;  // only for RoomOpen
};

struct JoinAddress {
    std::string host;
    std::uint16_t port = 0;
};

class RoomIdCodec {
public:
    static constexpr std::size_t kRoomIdLength = 6;
    static constexpr std::size_t kColonIndex = 1 + TunnelSettings::kDomainLength;
    static constexpr std::size_t kPortDigits = 5;

    // The address the plugin reports for a tunnel on `port` of `server`; none when the suffix or
    // the port would not give a six-character room ID.
    static std::optional<std::string> TunnelAddress(char server, std::string_view domain, std::uint16_t port);

    // The room ID of a tunnel address; none for an address that does not fit the codec (too short,
    // no colon after the suffix, a port that is not five digits, a server that is no digit).
    static std::optional<std::string> RoomIdFromAddress(std::string_view address);

    // The plugin's reply read as the hosting screen acts on it: an error text as it stands, an
    // address as its room ID, and anything else (an address that does not fit) as a server error.
    static HostReply ReadHostReply(std::string_view reply);

    // Where a typed entry joins: a room ID of six digits, or HOST:PORT. None for anything else.
    static std::optional<JoinAddress> ResolveJoin(std::string_view typed, const TunnelSettings& settings);

private:
    static std::optional<JoinAddress> ResolveRoomId(std::string_view roomId, const TunnelSettings& settings);
    static std::optional<JoinAddress> ResolveHostPort(std::string_view typed);
};
