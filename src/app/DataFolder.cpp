#include "app/DataFolder.h"

#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

std::optional<fs::path> DataFolder::For(const fs::path& executable) {
    const fs::path dir = executable.parent_path();
    for (const fs::path& candidate : {dir / ".." / "share" / "carrom", dir / "share" / "carrom"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
    return std::nullopt;
}

std::optional<fs::path> DataFolder::OfThisProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Log::Warn("Data: cannot read /proc/self/exe ({}); using the system's fonts", ec.message());
        return std::nullopt;
    }
    auto folder = For(self);
    if (!folder) Log::Warn("Data: no share/carrom beside {}; using the system's fonts", self.string());
    return folder;
}
