#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Preferences.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

TEST(Preferences, SurviveARestart) {
    const std::string dir = FreshTempDir("carrom-prefs-restart-");
    ASSERT_FALSE(dir.empty());
    {
        TestApp t(1, dir);
        t->Prefs().SetString("Name", "Asha");
        t->Prefs().SetInt("setUp", 1);
    }
    {
        TestApp t(1, dir);
        EXPECT_EQ(t->Prefs().GetString("Name"), "Asha");
        EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
        EXPECT_EQ(t->Prefs().GetInt("missing", 7), 7);
        EXPECT_EQ(t->Prefs().GetInt("Name", 3), 3);  // a text is not an integer
    }
    std::filesystem::remove_all(dir);
}

TEST(Preferences, CorruptFileIsReportedKeptAsideAndTreatedAsEmpty) {
    const std::string dir = FreshTempDir("carrom-prefs-corrupt-");
    ASSERT_FALSE(dir.empty());
    const char* bad[] = {"{\"Name\": \"Asha\"", "[1,2,3]", "\x01\x02garbage"};
    for (const char* content : bad) {
        { std::ofstream(dir + "/prefs.json") << content; }
        TestApp t(1, dir);
        SCOPED_TRACE(content);
        EXPECT_FALSE(t->Prefs().HasKey("Name"));
        EXPECT_TRUE(t->LogSink().Contains("corrupt"));
        EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.json.corrupt"));
        t->Prefs().SetString("Name", "B");
        EXPECT_EQ(t->Prefs().GetString("Name"), "B");
    }
    std::filesystem::remove_all(dir);
}
