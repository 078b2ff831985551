#include "hosting/os/PrivateTempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "hosting/os/PrivateFile.h"

std::unique_ptr<PrivateTempDir> PrivateTempDir::Make(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes it 0700 whatever the umask says.
    if (!mkdtemp(name.data())) return nullptr;
    return std::unique_ptr<PrivateTempDir>(new PrivateTempDir(name.data()));
}

PrivateTempDir::~PrivateTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string PrivateTempDir::Write(std::string_view name, std::string_view contents, mode_t mode) {
    std::string path = path_ + "/" + std::string(name);
    return PrivateFile::Write(path, contents, mode) ? path : std::string();
}
