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
    if (std::optional<std::string> error = PrivateFile::Write(path, token + "\n")) {
        Log::Error("The tunnel token cannot be kept in {} ({}); the next run asks again", path.string(), *error);
        return false;
    }
    return true;
}

std::optional<std::string> SavedToken::Load(const std::string& dataDir) {
    const std::filesystem::path path = PathIn(dataDir);
    std::string error;
    std::optional<std::string> text = PrivateFile::Read(path, 4 * TunnelTokens::kLongest, &error);
    if (!text) {
        if (!error.empty()) Log::Warn("The kept tunnel token in {} cannot be read: {}", path.string(), error);
        return std::nullopt;
    }
    // A line end is what an editor leaves behind.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    if (!TunnelTokens::Valid(*text)) {
        Log::Warn("The file {} holds no usable tunnel token; it is ignored", path.string());
        return std::nullopt;
    }
    return text;
}
