#pragma once
// Settings of the build that are not the player's preferences and may be secrets (the advert game
// identifier, tunnel tokens): a JSON object in "settings.json" in the App's data folder, read once
// on first use. Values are texts, whole numbers, arrays of texts or objects of texts (a table keyed
// by name). Values are never written to the log; a missing file means every setting takes its
// fallback, a corrupt one is reported (by path only) and ignored.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class App;

class BuildSettings {
public:
    // Reads the file in `app`'s data folder; the App makes it on first use of Of(app).
    explicit BuildSettings(App& app);

    static BuildSettings& Of(App& app);

    static constexpr const char* kFileName = "settings.json";

    // The text stored under `key`, or `fallback` when there is none (or it is not a text).
    std::string GetString(const std::string& key, const std::string& fallback = "");
    // The whole number stored under `key`, or `fallback` when there is none (or it is no whole
    // number that fits).
    int GetInt(const std::string& key, int fallback = 0);
    // The object of texts stored under `key`; an entry that is not a text is left out (reported by
    // its name), and anything but an object reads as an empty table.
    std::map<std::string, std::string> GetTexts(const std::string& key);
    // The array of texts stored under `key`. An entry that is not a text reads as an empty text
    // (reported by its position), so every other entry keeps its place; anything but an array
    // reads as an empty list.
    std::vector<std::string> GetTextList(const std::string& key);
    bool Has(const std::string& key);

    // Reads the file now (again); the App's data folder holds it.
    void Load(const std::string& dataDir);

private:
    nlohmann::json values_ = nlohmann::json::object();
};
