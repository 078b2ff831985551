/*
 * Pins down which tunnel tokens count as valid, how one is drawn from a list, how the list is read
 * from the build settings, and which addresses the system browser accepts. The rules are laid out
 * as tables of inputs and expected answers, and Draws turns the random choice into a tally the
 * draw test can compare. The settings test writes a real file into the test app's data folder and
 * reads it back, so it also covers what is logged about bad entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosting/os/SystemBrowser.h"
#include "hosting/signin/TunnelTokens.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Random.h"
#include "support/TestApp.h"

namespace {

TEST(TunnelTokens, AValidTokenIsPrintableWithoutBlanksAndAtMost200Characters) {
    struct Row {
        std::string token;
        bool valid;
    };
    // The rows sit on the edges: 200 characters pass and 201 fail, while '!' (0x21) and '~' (0x7e)
    // are the first and last printable ASCII characters after the blank, with 0x7f just outside.
    const Row rows[] = {
        {"2abcDEF0123456789abcdefghij_0123456789abcdefghij", true},
        {std::string(200, 'x'), true},
        {std::string(201, 'x'), false},
        {"", false},
        {"tok en", false},
        {"token\n", false},
        {"tok\ten", false},
        {"tok\x7f", false},
        {"tok\xc3\xa9", false},
        {"!~", true},
    };
    for (const Row& row : rows) EXPECT_EQ(TunnelTokens::Valid(row.token), row.valid) << '"' << row.token << '"';
}

// Every position a list can yield, over enough draws that a missing one would show.
std::map<std::size_t, int> Draws(const std::vector<std::string>& tokens, std::optional<std::size_t>* last = nullptr) {
    // One generator serves all 400 draws; made anew inside the loop with the same seed, it would
    // start each draw from the same state.
    Random random(7);
    std::map<std::size_t, int> seen;
    for (int i = 0; i < 400; ++i) {
        std::optional<std::size_t> drawn = TunnelTokens::Draw(tokens, random);
        // Written even when nothing was drawn, so the caller can tell an empty answer from the
        // value it put in.
        if (last) *last = drawn;
        if (drawn) ++seen[*drawn];
    }
    return seen;
}

TEST(TunnelTokens, TheDrawPrefersPositionsOneToFourAndFallsBackToAnyValidToken) {
    const std::string ok = "tok";
    struct Row {
        const char* name;
        std::vector<std::string> tokens;
        // Must not be empty, as its size divides the expected count below; lists with no valid
        // token are checked after the loop.
        std::set<std::size_t> positions;
    };
    // In the fourth row positions 0, 3 and 5 are valid, yet only 3 lies within one to four, so it
    // alone may be drawn.
    const Row rows[] = {
        {"the shipped six", {ok, ok, ok, ok, ok, ok}, {1, 2, 3, 4}},
        {"two", {ok, ok}, {1}},
        {"one", {ok}, {0}},
        {"bad ones among the preferred", {ok, "", "a b", ok, std::string(201, 'x'), ok}, {3}},
        {"none valid among the preferred", {ok, "", "a b", "\t", "", ok, ok}, {0, 5, 6}},
    };
    for (const Row& row : rows) {
        std::map<std::size_t, int> seen = Draws(row.tokens);
        std::set<std::size_t> positions;
        for (const auto& [position, count] : seen) {
            positions.insert(position);
            // Uniform: 400 draws over at most four positions give each about 100 or more.
            EXPECT_GT(count, 400 / static_cast<int>(row.positions.size()) / 2) << row.name << " position " << position;
        }
        // Comparing whole sets catches a position that never came up as well as one that should
        // not have.
        EXPECT_EQ(positions, row.positions) << row.name;
    }

    // Starts out holding 0, so finding it empty afterwards proves that the draw itself returned
    // nothing.
    std::optional<std::size_t> last = 0;
    EXPECT_TRUE(Draws({"", "a b", std::string(201, 'x')}, &last).empty());
    EXPECT_FALSE(last) << "no valid token, no position";
    EXPECT_TRUE(Draws({}).empty());
}

TEST(TunnelTokens, TheSettingKeepsEachEntryInItsPlaceAndReportsBadOnesByPositionOnly) {
    TestApp t;
    // An output stream creates the file but not its folder.
    std::filesystem::create_directories(t.dataDir());
    const nlohmann::json settings = {{"tunnelTokens", {"tok0", 5, "SECRET with blank", "tok3"}}};
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // they are read.
    std::ofstream(t.dataDir() + "/" + BuildSettings::kFileName) << settings.dump();
    BuildSettings read(t.app());
    // A number and a string with blanks both become empty strings instead of being dropped, which
    // keeps "tok3" at position 3.
    EXPECT_EQ(TunnelTokens::Read(read), (std::vector<std::string>{"tok0", "", "", "tok3"}));
    EXPECT_TRUE(t->LogSink().Contains("entry 1"));
    EXPECT_TRUE(t->LogSink().Contains("entry 2"));
    EXPECT_FALSE(t->LogSink().Contains("SECRET"));

    const nlohmann::json notAList = {{"tunnelTokens", "tok0"}};
    // Opening the stream truncates the file, so the list is gone and Load sees only the plain
    // string.
    std::ofstream(t.dataDir() + "/" + BuildSettings::kFileName) << notAList.dump();
    read.Load(t.dataDir());
    EXPECT_TRUE(TunnelTokens::Read(read).empty());
}

TEST(SystemBrowser, OnlyWebAddressesAreOpened) {
    struct Row {
        const char* address;
        bool openable;
    };
    const Row rows[] = {
        {"https://dashboard.example.org/signup", true},
        {"HTTP://example.org", true},
        {"http://x", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Row& row : rows) EXPECT_EQ(SystemBrowser::Openable(row.address), row.openable) << row.address;
    EXPECT_FALSE(SystemBrowser::Open("file:///etc/passwd"));
}

}  // namespace
