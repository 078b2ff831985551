#include "hosting/signin/TunnelTokens.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

bool TunnelTokens::Valid(std::string_view token) {
    if (token.empty() || token.size() > kLongest) return false;
    // Printable ASCII without the blank: a token is pasted from a dashboard, and anything else in
    // it is a paste gone wrong (a trailing newline, a non-breaking space).
    for (char c : token)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::vector<std::string> TunnelTokens::Read(BuildSettings& settings) {
    std::vector<std::string> tokens = settings.GetTextList(kSetting);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (Valid(tokens[i])) continue;
        if (!tokens[i].empty()) Log::Warn("Build setting '{}' entry {} is no usable token; it is ignored", kSetting, i);
        tokens[i].clear();
    }
    return tokens;
}

std::optional<std::size_t> TunnelTokens::Draw(const std::vector<std::string>& tokens, Random& random) {
    std::vector<std::size_t> preferred, any;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!Valid(tokens[i])) continue;
        any.push_back(i);
        if (i >= kFirstDrawn && i <= kLastDrawn) preferred.push_back(i);
    }
    const std::vector<std::size_t>& pool = preferred.empty() ? any : preferred;
    if (pool.empty()) return std::nullopt;
    return pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
}
