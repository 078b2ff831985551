#include "platform/core/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

std::string Preferences::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return (fs::path(xdg) / "carrom").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".config" / "carrom").string();
    return (fs::temp_directory_path() / "carrom").string();
}

Preferences::Preferences(std::string dataDir) : dir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)) {
    Load();
}

std::string Preferences::FilePath() const { return (fs::path(dir_) / "prefs.json").string(); }

void Preferences::Load() {
    std::error_code ec;
    if (!fs::exists(FilePath(), ec)) return;
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in) {
        Log::Error("Preferences file {} cannot be read; starting with empty preferences", FilePath());
        return;
    }
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Preferences file {} is corrupt; it is kept as {}.corrupt and preferences start empty",
                   FilePath(), FilePath());
        in.close();
        fs::rename(FilePath(), FilePath() + ".corrupt", ec);
        return;
    }
    values_ = std::move(parsed);
}

void Preferences::Save() const {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string tmp = FilePath() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("Preferences cannot be written to {}", tmp);
            return;
        }
        out << values_.dump(2);
        if (!out) {
            Log::Error("Preferences could not be written completely to {}", tmp);
            return;
        }
    }
    // Rename is atomic: a crash leaves either the old or the new file, never half of one.
    fs::rename(tmp, FilePath(), ec);
    if (ec) Log::Error("Preferences cannot be saved to {}: {}", FilePath(), ec.message());
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}

void Preferences::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Save();
}

void Preferences::DeleteKey(const std::string& key) {
    values_.erase(key);
    Save();
}

void Preferences::DeleteAll() {
    values_ = nlohmann::json::object();
    Save();
}
