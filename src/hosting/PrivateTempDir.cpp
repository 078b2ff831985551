#include "hosting/PrivateTempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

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
    // O_EXCL: a file somebody slipped in first is never written through.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return {};
    std::size_t written = 0;
    while (written < contents.size()) {
        ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The umask may have taken bits the file needs (the script's execute bit).
    bool whole = written == contents.size() && fchmod(fd, mode) == 0;
    close(fd);
    return whole ? path : std::string();
}
