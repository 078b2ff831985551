#pragma once
// How this machine hosts and joins rooms, from the build settings file:
//
//   "tunnelMode":   "direct" (default): the plugin listens on a public port itself;
//                   "ssh": a remote forward through an OpenSSH server, the one the room ID's
//                   server character names (resolved as joiners resolve it);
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
// For "ssh" (the token the plugin is configured with is the password, where the server asks):
//   "tunnelSshPort":        the server's SSH port (22).
//   "tunnelUser":           the account on the server.
//   "tunnelKeyFile":        a private key for servers that want one; none by default.
//   "tunnelHostKey":        the server's public host key, a known_hosts line or a .pub line, or
//                           the path of a file holding one; the only key accepted from the server.
//   "tunnelTimeoutSeconds": how long the server has to give a public port, 1..300 (15).
//
// The default suffix sits under ".local", so a room ID names a host only where this network
// names it (a hosts-file line or mDNS); it never sends joiners to somebody else's server.
//
// Values are never logged: a bad one is reported by its setting's name and replaced.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

class BuildSettings;

struct TunnelSettings {
    enum class Mode { Direct, Ssh, Off, Unknown };

    static constexpr std::size_t kDomainLength = 13;
    static constexpr char kDefaultDomain[] = ".carrom.local";
    static constexpr std::uint16_t kLowestPublicPort = 10000;

    Mode mode = Mode::Direct;
    char server = '0';
    std::string domain = kDefaultDomain;
    std::map<std::string, std::string> hosts;
    std::uint16_t publicPort = 0;
    std::uint16_t gamePort = 0;

    std::uint16_t sshPort = 22;
    std::string sshUser;
    std::string sshKeyFile;
    // "type base64" of the server's host key; empty when the setting gave none that reads.
    std::string sshHostKey;
    std::chrono::milliseconds openTimeout{15000};

    // Whether an address built from `domain` fits the room ID codec.
    bool DomainFits() const { return domain.size() == kDomainLength; }
    // The host a room ID's server character stands for: its "tunnelHosts" entry, else the
    // character followed by the suffix. Hosting through a server and joining it agree on this.
    std::string ServerHost(char serverCharacter) const;

    static TunnelSettings Read(BuildSettings& settings);
};
