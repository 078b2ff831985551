#pragma once
// A new empty folder under the system's temporary folder, named by mkdtemp: never one an earlier
// run left behind nor one a test running beside this one (of this or another checkout) uses.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline std::string FreshTempDir(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    const std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}
