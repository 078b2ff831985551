#include "hosting/os/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting what close says (a write may only fail there, on some file systems).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

Status PrivateFile::Write(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

Status PrivateFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    // A temporary file left by a crash is ours to replace; O_EXCL then keeps us from writing
    // through anything that appeared in its place since.
    ::unlink(tmp.c_str());
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0) return Status::Failure(Reason("cannot create the temporary file"));
    auto fail = [&](std::string reason) {
        ::unlink(tmp.c_str());
        return Status::Failure(std::move(reason));
    };
    // The umask may have taken bits away; the mode is exactly the one asked for.
    if (::fchmod(fd.get(), mode) != 0) return fail(Reason("cannot set the file's mode"));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(Reason("cannot write"));
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fail(Reason("cannot flush"));
    if (!fd.Close()) return fail(Reason("cannot close"));
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Reason("cannot replace the file"));
    return Status::Success();
}

Result<std::optional<std::string>> PrivateFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    using Text = Result<std::optional<std::string>>;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::optional<std::string>();
        return Text::Failure(Reason("cannot open"));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Text::Failure("it is not a regular file");
    if ((st.st_mode & 0777) != kMode) {
        if (::fchmod(fd.get(), kMode) == 0)
            Log::Warn("{} could be read or written by others; it is the user's alone now", path.string());
        else
            Log::Warn("{} can be read or written by others and its mode cannot be changed", path.string());
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Text::Failure(Reason("cannot read"));
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) return Text::Failure("it is longer than any such file should be");
    }
    return std::optional<std::string>(std::move(text));
}
