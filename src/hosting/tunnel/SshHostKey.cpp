#include "hosting/tunnel/SshHostKey.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Key types are lower-case names such as "ssh-ed25519" or "sk-ecdsa-sha2-nistp256@openssh.com".
bool LooksLikeKeyType(std::string_view word) {
    bool known = word.starts_with("ssh-") || word.starts_with("ecdsa-") || word.starts_with("sk-") ||
                 word.starts_with("rsa-");
    return known && std::all_of(word.begin(), word.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '@';
           });
}

bool LooksLikeBase64(std::string_view word) {
    // The shortest key blob (ed25519) is 68 characters; a few dozen rules out stray words.
    return word.size() >= 32 && std::all_of(word.begin(), word.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                      c == '/' || c == '=';
           });
}

}  // namespace

std::optional<SshHostKey> SshHostKey::FromLine(std::string_view line) {
    std::vector<std::string_view> words = Words(line);
    if (words.size() < 2 || words[0].starts_with("@") || words[0].starts_with("#")) return std::nullopt;
    std::size_t type = LooksLikeKeyType(words[0]) ? 0 : 1;
    if (type + 1 >= words.size() || !LooksLikeKeyType(words[type]) || !LooksLikeBase64(words[type + 1]))
        return std::nullopt;
    return SshHostKey{std::string(words[type]), std::string(words[type + 1])};
}

std::optional<SshHostKey> SshHostKey::FromSetting(const std::string& value) {
    if (value.find_first_of(" \t") != std::string::npos) return FromLine(value);
    if (value.empty()) return std::nullopt;
    std::ifstream file(value);
    std::string line;
    // A known_hosts file may open with comments and blank lines; far more than a few dozen lines
    // is no key file.
    for (int read = 0; read < 64 && std::getline(file, line); ++read) {
        std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].starts_with("#") || words[0].starts_with("@")) continue;
        return FromLine(line);
    }
    return std::nullopt;
}
