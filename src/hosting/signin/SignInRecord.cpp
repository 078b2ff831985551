#include "hosting/signin/SignInRecord.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "hosting/os/PrivateFile.h"
#include "platform/core/Log.h"
#include "sync/nrbf/ByteWriter.h"
#include "sync/nrbf/NrbfCodes.h"

namespace {

constexpr std::int32_t kRootId = 1;

}  // namespace

std::vector<std::uint8_t> SignInRecord::Bytes(const std::string& playerName, const std::string& email) {
    ByteWriter out;
    out.Reserve(32 + playerName.size() + email.size());
    out.StreamHeader(kRootId);
    out.U8(NrbfCode(NrbfRecord::BinaryObjectString));
    out.I32(kRootId);
    out.Lps(std::array<std::string_view, 4>{"name:", playerName, " email:", email});
    out.U8(NrbfCode(NrbfRecord::MessageEnd));
    return out.Take();
}

bool SignInRecord::Write(const std::string& dataDir, const std::string& playerName, const std::string& email) {
    const std::filesystem::path path = std::filesystem::path(dataDir) / kFileName;
    if (const Status written = PrivateFile::Write(path, Bytes(playerName, email)); !written) {
        Log::Error("The sign-in record {} cannot be written: {}", path.string(), written.Error());
        return false;
    }
    return true;
}
