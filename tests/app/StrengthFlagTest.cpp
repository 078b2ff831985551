#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "model/SoloChoices.h"
#include "platform/core/Preferences.h"
#include "support/TestApp.h"

namespace {

// Parses the given flags; the exit code Parse asks for, or -1 when it lets the game go on.
int Parse(std::vector<std::string> args, CommandLine& cmd) {
    args.insert(args.begin(), "carrom");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const auto code = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), cmd);
    return code ? *code : -1;
}

}  // namespace

TEST(StrengthFlag, PicksTheComputerForThisRunOverTheStoredOne) {
    struct Row {
        std::vector<std::string> flags;
        ComputerStrength expected;
    };
    const std::vector<Row> rows = {
        {{"--strength", "casual"}, ComputerStrength::Casual},
        {{"--strength", "club"}, ComputerStrength::Club},
        {{"--strength", "expert"}, ComputerStrength::Expert},
        // No flag: the stored choice.
        {{}, ComputerStrength::Club},
    };
    for (const Row& r : rows) {
        TestApp t;
        t->Prefs().SetString(SoloChoices::kStrengthKey, "club");
        CommandLine cmd;
        ASSERT_EQ(Parse(r.flags, cmd), -1);
        cmd.ApplySoloChoices(t.app());
        EXPECT_EQ(SoloChoices::Of(t.app()).strength, r.expected) << (r.flags.empty() ? "none" : r.flags[1]);
        // The flag is for this run only: the stored choice stays.
        EXPECT_EQ(t->Prefs().GetString(SoloChoices::kStrengthKey), "club");
    }
}

TEST(StrengthFlag, AnUnknownStrengthIsRefused) {
    for (const char* bad : {"grandmaster", "Expert", ""}) {
        CommandLine cmd;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_GT(Parse({"--strength", bad}, cmd), 0) << bad;
        testing::internal::GetCapturedStdout();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("--strength"), std::string::npos) << bad;
    }
}
