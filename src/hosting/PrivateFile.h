#pragma once
// Small files of the data folder that hold the player's own data (the sign-in record, the tunnel
// token): readable and writable by the user alone, and written whole or not at all, so a crash or
// a full disk mid-write leaves the previous file as it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

class PrivateFile {
public:
    static constexpr unsigned kMode = 0600;

    // Writes `bytes` to a temporary file beside `path` (mode 0600 whatever the umask), then
    // renames it over `path`. The reason on failure, with nothing written.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static std::optional<std::string> Write(const std::filesystem::path& path, const std::string& text);
    // The whole file, or none when it is missing, unreadable or longer than `maxBytes` (`error`
    // tells which, empty for missing). A file that others may read or write is made the user's
    // alone first.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* error = nullptr);
};
