#pragma once
// Stored preferences: text and integers by key, kept as JSON in the data folder and written
// through on every change, so they survive restarts and crashes. A corrupt or unreadable file is
// reported in the log, kept aside as "<file>.corrupt" and treated as empty.
#include <nlohmann/json.hpp>

#include <string>

class Preferences {
public:
    // `dataDir` empty: $XDG_CONFIG_HOME/carrom (or ~/.config/carrom).
    explicit Preferences(std::string dataDir);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const { return values_.contains(key); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The app's persistent data folder (created on demand).
    const std::string& DataDir() const { return dir_; }
    std::string FilePath() const;

    static std::string DefaultDataDir();

private:
    void Load();
    void Save() const;

    std::string dir_;
    nlohmann::json values_ = nlohmann::json::object();
};
