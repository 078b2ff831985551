#pragma once
// The tunnel auth token the host plugin was last configured with, kept for later runs in
// "tunnel-token" in the data folder (the user's alone, see PrivateFile), so a player signs in once.
// The token is a secret: never logged, and a file that holds no usable token is reported by its
// path only.
#include <optional>
#include <string>

class SavedToken {
public:
    static constexpr char kFileName[] = "tunnel-token";

    // False (and logged) when it cannot be written.
    static bool Save(const std::string& dataDir, const std::string& token);
    // None when nothing usable is kept.
    static std::optional<std::string> Load(const std::string& dataDir);
};
