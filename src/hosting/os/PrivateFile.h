#pragma once
// Small files that hold the player's own data (the sign-in record and the tunnel token in the data
// folder, the SSH tunnel's files in its private folder): the user's alone, and written whole or not
// at all, so a crash or a full disk mid-write leaves the previous file as it was.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

class PrivateFile {
public:
    static constexpr unsigned kMode = 0600;

    // Writes `bytes` to a temporary file beside `path` (mode `mode` whatever the umask), then
    // renames it over `path`. A failure writes nothing.
    static Status Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode = kMode);
    static Status Write(const std::filesystem::path& path, std::string_view text, mode_t mode = kMode);
    // The whole file, or none when it is missing; fails when it is unreadable or longer than
    // `maxBytes`. A file that others may read or write is made the user's alone first.
    static Result<std::optional<std::string>> Read(const std::filesystem::path& path, std::size_t maxBytes);
};
