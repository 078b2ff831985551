#pragma once
// A folder only this user can enter (0700, made by mkdtemp under the system's temporary folder),
// removed with everything in it when the object goes.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

class PrivateTempDir {
public:
    // None when no folder can be made; `prefix` starts its name.
    static std::unique_ptr<PrivateTempDir> Make(std::string_view prefix);
    ~PrivateTempDir();
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes `name` in the folder with `contents` and permissions `mode`, as PrivateFile writes;
    // the path, or empty (errno telling why) when it could not be written whole.
    std::string Write(std::string_view name, std::string_view contents, mode_t mode);

private:
    explicit PrivateTempDir(std::string path) : path_(std::move(path)) {}
    std::string path_;
};
