#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder in which each case lays out an executable and the folders around it.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("carrom-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        root_ = fs::canonical(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Dir(const std::string& relative) {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }
    void File(const std::string& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }

    fs::path root_;
};

struct Layout {
    const char* what;
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* executable;
    const char* expected;  // relative to the scratch folder; nullptr: none found
};

TEST_F(DataFolderTest, FindsTheInstalledAndTheBuildFolderLayouts) {
    const Layout layouts[] = {
        {"installed under a prefix", {"usr/share/carrom/fonts"}, {}, "usr/bin/carrom", "usr/share/carrom"},
        {"in the build folder", {"build/share/carrom"}, {}, "build/carrom", "build/share/carrom"},
        {"the installed folder wins over a stray share/ beside the binary",
         {"opt/share/carrom", "opt/bin/share/carrom"}, {}, "opt/bin/carrom", "opt/share/carrom"},
        {"nothing beside the binary", {"elsewhere/share/carrom"}, {}, "lone/bin/carrom", nullptr},
        {"a file named carrom is not the folder", {}, {"p/share/carrom", "p/bin/share/carrom"}, "p/bin/carrom",
         nullptr},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const char* f : l.folders) Dir(f);
        for (const char* f : l.files) File(f);
        File(l.executable);
        const auto found = DataFolder::For(root_ / l.executable);
        if (l.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, root_ / l.expected);  // a clean path: no "bin/.." left in log lines
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
}

// This test program sits in the build folder beside the game, so it finds what the build staged
// there: the fonts and the window's icon.
TEST(DataFolder, TheBuildFolderHoldsTheGamesFiles) {
    const auto found = DataFolder::OfThisProgram();
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(fs::is_regular_file(*found / "fonts" / "DejaVuSans.ttf")) << *found;
    EXPECT_TRUE(fs::is_regular_file(*found / "fonts" / "DejaVuSans-Bold.ttf")) << *found;
    EXPECT_TRUE(fs::is_regular_file(*found / "carrom.png")) << *found;
}

}  // namespace
