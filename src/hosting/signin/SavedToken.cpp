#include "hosting/signin/SavedToken.h"

#include <filesystem>

#include "hosting/os/PrivateFile.h"
#include "hosting/signin/TunnelTokens.h"
#include "platform/core/Log.h"

namespace {

std::filesystem::path PathIn(const std::string& dataDir) { return std::filesystem::path(dataDir) / SavedToken::kFileName; }

}  // namespace

bool SavedToken::Save(const std::string& dataDir, const std::string& token) {
    const std::filesystem::path path = PathIn(dataDir);
    if (const Status written = PrivateFile::Write(path, token + "\n"); !written) {
        Log::Error("The tunnel token cannot be kept in {} ({}); the next run asks again", path.string(),
                   written.Error());
        return false;
    }
    return true;
}

std::optional<std::string> SavedToken::Load(const std::string& dataDir) {
    const std::filesystem::path path = PathIn(dataDir);
    Result<std::optional<std::string>> read = PrivateFile::Read(path, 4 * TunnelTokens::kLongest);
    if (!read) {
        Log::Warn("The kept tunnel token in {} cannot be read: {}", path.string(), read.Error());
        return std::nullopt;
    }
    std::optional<std::string> text = std::move(read).Value();
    if (!text) return std::nullopt;
    // A line end is what an editor leaves behind.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    if (!TunnelTokens::Valid(*text)) {
        Log::Warn("The file {} holds no usable tunnel token; it is ignored", path.string());
        return std::nullopt;
    }
    return text;
}
