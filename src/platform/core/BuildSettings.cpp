#include "platform/core/BuildSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/App.h"
#include "platform/core/Preferences.h"

namespace fs = std::filesystem;

BuildSettings::BuildSettings(App& app) { Load(app.Prefs().DataDir()); }

BuildSettings& BuildSettings::Of(App& app) { return app.Service<BuildSettings>(); }

void BuildSettings::Load(const std::string& dataDir) {
    values_ = nlohmann::json::object();
    fs::path path = fs::path(dataDir) / kFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Log::Info("No build settings file at {}; every setting takes its default", path.string());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Build settings file {} cannot be read; every setting takes its default", path.string());
        return;
    }
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Only the path: the file may hold secrets, so not even a fragment of it is echoed.
        Log::Error("Build settings file {} is not a JSON object; every setting takes its default", path.string());
        return;
    }
    values_ = std::move(parsed);
}

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (!it->is_string()) {
        Log::Warn("Build setting '{}' is not a text; its default is used", key);
        return fallback;
    }
    return it->get<std::string>();
}

int BuildSettings::GetInt(const std::string& key, int fallback) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->is_number_unsigned()) {
        if (auto value = it->get<std::uint64_t>(); value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    } else if (it->is_number_integer()) {
        auto value = it->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    Log::Warn("Build setting '{}' is not a whole number that fits; its default is used", key);
    return fallback;
}

std::map<std::string, std::string> BuildSettings::GetTexts(const std::string& key) {
    std::map<std::string, std::string> texts;
    auto it = values_.find(key);
    if (it == values_.end()) return texts;
    if (!it->is_object()) {
        Log::Warn("Build setting '{}' is not an object of texts; it is ignored", key);
        return texts;
    }
    for (const auto& [name, value] : it->items()) {
        if (value.is_string())
            texts.emplace(name, value.get<std::string>());
        else
            Log::Warn("Build setting '{}' entry '{}' is not a text; it is ignored", key, name);
    }
    return texts;
}

std::vector<std::string> BuildSettings::GetTextList(const std::string& key) {
    std::vector<std::string> texts;
    auto it = values_.find(key);
    if (it == values_.end()) return texts;
    if (!it->is_array()) {
        Log::Warn("Build setting '{}' is not an array of texts; it is ignored", key);
        return texts;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& value = (*it)[i];
        if (value.is_string()) {
            texts.push_back(value.get<std::string>());
        } else {
            Log::Warn("Build setting '{}' entry {} is not a text; it reads as empty", key, i);
            texts.emplace_back();
        }
    }
    return texts;
}

bool BuildSettings::Has(const std::string& key) {
    return values_.contains(key);
}
