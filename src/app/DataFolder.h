#pragma once
// Where the game's run-time files (its fonts and window icon) live. Installed, the executable is
// PREFIX/bin/carrom and the files are in PREFIX/share/carrom; in the build folder the build stages
// them in share/carrom beside build/carrom. Both are found from the executable's own path, so an install
// under any prefix, or a build folder moved elsewhere, still finds them.
#include <filesystem>
#include <optional>

namespace DataFolder {

// The folder for an executable at `executable`: ../share/carrom, then share/carrom, beside it;
// nothing when neither is a folder.
std::optional<std::filesystem::path> For(const std::filesystem::path& executable);

// The folder of the running program (through /proc/self/exe); nothing, with a log line, when there
// is none, and the game falls back to the system's files.
std::optional<std::filesystem::path> OfThisProgram();

}  // namespace DataFolder
