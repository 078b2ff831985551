#pragma once
// How this machine hosts and joins rooms, from the build settings file:
//
//   "tunnelMode":   "direct" (default): the plugin listens on a public port itself;
//                   "off": no plugin, hosting takes the fixed room ID.
//   "tunnelServer": one digit naming this host's tunnel server, character 0 of the room ID ("0").
//   "tunnelDomain": the tunnel's domain suffix, exactly 13 characters, since the room ID codec
//                   counts on suffix and colon taking 14 (".carrom.local").
//   "tunnelHosts":  server character -> host name or address, looked up before the domain rule,
//                   so a LAN, a rented server and a test on 127.0.0.1 share one codec.
//   "tunnelPort":   the public port of "direct", 10000..65535 (one a router forwards);
//                   0 (default) picks a free one.
//   "gamePort":     the host's transport port; 0 (default) lets the transport pick a free one.
//
// The default suffix sits under ".local", so a room ID names a host only where this network
// names it (a hosts-file line or mDNS); it never sends joiners to somebody else's server.
//
// Values are never logged: a bad one is reported by its setting's name and replaced.
#include <cstdint>
#include <map>
#include <string>

class BuildSettings;

struct TunnelSettings {
    enum class Mode { Direct, Off, Unknown };

    static constexpr std::size_t kDomainLength = 13;
    static constexpr char kDefaultDomain[] = ".carrom.local";
    static constexpr std::uint16_t kLowestPublicPort = 10000;

    Mode mode = Mode::Direct;
    char server = '0';
    std::string domain = kDefaultDomain;
    std::map<std::string, std::string> hosts;
    std::uint16_t publicPort = 0;
    std::uint16_t gamePort = 0;

    // Whether an address built from `domain` fits the room ID codec.
    bool DomainFits() const { return domain.size() == kDomainLength; }

    static TunnelSettings Read(BuildSettings& settings);
};
