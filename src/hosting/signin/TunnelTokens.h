#pragma once
// The built-in tunnel auth tokens a player without an account goes on with: the build setting
// "tunnelTokens", an array of texts. The shipped list keeps its spare tokens at positions 1 to 4
// (0-based), so a token is drawn among those; a list that has none there falls back to any good
// one. Tokens are secrets: a bad entry is reported by its position only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BuildSettings;
class Random;

class TunnelTokens {
public:
    static constexpr char kSetting[] = "tunnelTokens";
    static constexpr std::size_t kLongest = 200;
    // The positions the draw prefers, first and last.
    static constexpr std::size_t kFirstDrawn = 1;
    static constexpr std::size_t kLastDrawn = 4;

    // A non-empty text of printable characters without blanks, at most kLongest of them.
    static bool Valid(std::string_view token);
    // The configured list, each entry at its own position; bad entries are reported and read as
    // empty, so no draw ever picks them.
    static std::vector<std::string> Read(BuildSettings& settings);
    // The position of a valid token drawn uniformly among the valid ones at kFirstDrawn..kLastDrawn,
    // else among all valid ones; none when there is no valid token at all.
    static std::optional<std::size_t> Draw(const std::vector<std::string>& tokens, Random& random);
};
