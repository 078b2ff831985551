/*
 * Turns the build settings into one TunnelSettings value, checking them on the way in. Read takes
 * the settings one after another and hands the ssh group to ReadSsh. A value that fails its check
 * is logged, and reading goes on. What then stands in the result is a default, an empty string,
 * Mode::Unknown or, for the domain, the misfit itself, so users of the result must expect those.
 * ServerHost later works on the hosts and domain that Read stored.
 */
#include "hosting/tunnel/TunnelSettings.h"

#include <algorithm>

#include "hosting/tunnel/SshHostKey.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"

namespace {

// Matches exactly, case included: "SSH" gives Unknown and not Direct, so a misspelt mode does not
// fall back to listening on a public port.
TunnelSettings::Mode ReadMode(BuildSettings& settings) {
    std::string mode = settings.GetString("tunnelMode", "direct");
    if (mode == "direct") return TunnelSettings::Mode::Direct;
    if (mode == "ssh") return TunnelSettings::Mode::Ssh;
    if (mode == "off") return TunnelSettings::Mode::Off;
    Log::Error("Build setting 'tunnelMode' names no tunnel this build has (\"direct\", \"ssh\" or \"off\"); hosting will fail");
    return TunnelSettings::Mode::Unknown;
}

char ReadServer(BuildSettings& settings) {
    std::string server = settings.GetString("tunnelServer", "0");
    if (server.size() == 1 && server[0] >= '0' && server[0] <= '9') return server[0];
    Log::Warn("Build setting 'tunnelServer' must be one digit; \"0\" is used");
    return '0';
}

// A port setting in `lowest`..65535, or 0 for "any free one".
std::uint16_t ReadPort(BuildSettings& settings, const char* key, int lowest) {
    int port = settings.GetInt(key, 0);
    // The range is checked before the cast, which would otherwise wrap: 70000 would turn into port
    // 4464. With `lowest` at 10000, a setting of 8080 ends as 0.
    if (port == 0 || (port >= lowest && port <= 65535)) return static_cast<std::uint16_t>(port);
    Log::Warn("Build setting '{}' must be 0 or a port from {} to 65535; 0 (any free port) is used", key, lowest);
    return 0;
}

// An account name ssh takes as one: no blanks or control characters, and no leading dash that
// could read as an option.
bool PlausibleUser(const std::string& user) {
    // The bytes are compared as unsigned char; where char is signed, the bytes of a non-ASCII
    // letter would be negative and count as blanks.
    return !user.empty() && user[0] != '-' &&
           std::none_of(user.begin(), user.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// Expects `t` fresh from its defaults: a port out of range is not stored, so the 22 already there
// stands.
void ReadSsh(BuildSettings& settings, TunnelSettings& t) {
    int port = settings.GetInt("tunnelSshPort", 22);
    if (port >= 1 && port <= 65535)
        t.sshPort = static_cast<std::uint16_t>(port);
    else
        Log::Warn("Build setting 'tunnelSshPort' must be a port from 1 to 65535; 22 is used");
    t.sshUser = settings.GetString("tunnelUser");
    if (!t.sshUser.empty() && !PlausibleUser(t.sshUser)) {
        Log::Error("Build setting 'tunnelUser' is no account name (blanks, control characters or a leading dash)");
        t.sshUser.clear();
    }
    t.sshKeyFile = settings.GetString("tunnelKeyFile");
    std::string hostKey = settings.GetString("tunnelHostKey");
    // Only the type and the base64 text are kept, joined by one blank. An empty setting leaves
    // sshHostKey empty without a log line; an unreadable one does so with an error.
    if (auto key = SshHostKey::FromSetting(hostKey))
        t.sshHostKey = key->type + " " + key->base64;
    else if (!hostKey.empty())
        Log::Error("Build setting 'tunnelHostKey' is no host key line and names no file that holds one; "
                   "the SSH tunnel will accept no server");
    int seconds = settings.GetInt("tunnelTimeoutSeconds", 15);
    if (seconds < 1 || seconds > 300) {
        Log::Warn("Build setting 'tunnelTimeoutSeconds' must be from 1 to 300; 15 is used");
        seconds = 15;
    }
    t.openTimeout = std::chrono::seconds(seconds);
}

}  // namespace

std::string TunnelSettings::ServerHost(char serverCharacter) const {
    std::string name(1, serverCharacter);
    if (auto it = hosts.find(name); it != hosts.end()) return it->second;
    return name + domain;
}

TunnelSettings TunnelSettings::Read(BuildSettings& settings) {
    TunnelSettings t;
    t.mode = ReadMode(settings);
    t.server = ReadServer(settings);
    t.domain = settings.GetString("tunnelDomain", kDefaultDomain);
    if (!t.DomainFits())
        Log::Error("Build setting 'tunnelDomain' must be {} characters long (it has {}); hosting will report a server error",
                   kDomainLength, t.domain.size());
    for (auto& [name, host] : settings.GetTexts("tunnelHosts")) {
        // ServerHost looks hosts up by a one-character key, so an entry with a longer name could
        // never be found.
        if (name.size() != 1 || host.empty()) {
            // Only a one-character name is echoed: a longer one may be a host pasted in the wrong place.
            if (name.size() == 1)
                Log::Warn("Build setting 'tunnelHosts' entry '{}' has no host; it is ignored", name);
            else
                Log::Warn("Build setting 'tunnelHosts' has an entry named by {} characters, not one; it is ignored",
                          name.size());
            continue;
        }
        t.hosts.emplace(name, host);
    }
    t.publicPort = ReadPort(settings, "tunnelPort", kLowestPublicPort);
    t.gamePort = ReadPort(settings, "gamePort", 1);
    ReadSsh(settings, t);
    return t;
}
