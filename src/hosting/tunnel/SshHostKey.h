#pragma once
// The tunnel server's public host key, the one key the SSH tunnel accepts from it. Given as a
// known_hosts line ("host[,host...] type base64 [comment]"), as a bare "type base64 [comment]"
// (a .pub file's line), or as the path of a file whose first such line is taken. The host names
// of a line are dropped: the tunnel pins the key under an alias of its own, so the name or
// address the server is reached by does not have to match them.
#include <optional>
#include <string>
#include <string_view>

struct SshHostKey {
    std::string type;    // "ssh-ed25519", "ecdsa-sha2-nistp256", ...
    std::string base64;  // the key blob

    // None for anything that is not one key line; a marked line (@revoked, @cert-authority) is
    // never taken for a plain key.
    static std::optional<SshHostKey> FromLine(std::string_view line);
    // From a setting's value: a line (it has blanks in it) or a path to a file holding one.
    static std::optional<SshHostKey> FromSetting(const std::string& value);
};
