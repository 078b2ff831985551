#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/render/Image.h"
#include "platform/render/PngFile.h"
#include "support/Environment.h"

// These run the real game in a real window and look at what it drew. They need a display
// (scripts/test runs the suite under Xvfb); see support/Environment.h for a run without one.

namespace {

namespace fs = std::filesystem;

struct Shot {
    Image image;
    bool ok = false;
};

Shot Capture(const std::string& name, const std::string& args) {
    fs::path dir = fs::temp_directory_path() / ("carrom-shot-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string png = (dir / "shot.png").string();
    std::string cmd = std::string(CARROM_BINARY) + " --data-dir " + (dir / "data").string() + " --screenshot " +
                      png + " " + args + " > " + (dir / "log.txt").string() + " 2>&1";
    Shot s;
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << "the game failed: " << cmd;
        return s;
    }
    auto img = PngFile::Read(png);
    if (!img) {
        ADD_FAILURE() << "no picture from " << cmd;
        return s;
    }
    s.image = std::move(*img);
    s.ok = true;
    fs::remove_all(dir);
    return s;
}

// Pixels in the box [x0, x1) x [y0, y1) (top-left origin) that pass `test`.
int Count(const Image& img, int x0, int y0, int x1, int y1, const std::function<bool(Rgba8)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(img.At(x, y))) ++n;
    return n;
}

bool Wood(Rgba8 p) { return p.r > 190 && p.g > 140 && p.b > 70 && p.r > p.b + 60; }
bool QueenRed(Rgba8 p) { return p.r > 150 && p.g < 70 && p.b < 70; }
bool Ivory(Rgba8 p) { return p.r > 200 && p.g > 195 && p.b > 175 && std::abs(p.r - p.b) < 45; }
bool Ebony(Rgba8 p) { return p.r < 60 && p.g < 60 && p.b < 60; }
bool AimGold(Rgba8 p) { return p.r > 200 && p.g > 150 && p.g < 225 && p.b < 90; }

}  // namespace

TEST(Screenshot, MenuOpensOnTheFirstRunNamePanel) {
    CARROM_REQUIRE_DISPLAY();
    Shot s = Capture("menu", "--after 1");
    if (!s.ok) return;  // Capture has said why
    ASSERT_EQ(s.image.Width(), 1280);
    // The cream name panel in the middle of a dark wooden menu.
    EXPECT_GT(Count(s.image, 440, 400, 840, 500, Ivory), 20000);
    EXPECT_LT(Count(s.image, 0, 150, 200, 600, Ivory), 100);
}

TEST(Screenshot, EasyMatchShowsBoardPiecesAndTheAimingLine) {
    CARROM_REQUIRE_DISPLAY();
    Shot s = Capture("easy", "--scene Carrom_SinglePlayer --easy --after 3");
    if (!s.ok) return;  // Capture has said why
    const Image& img = s.image;
    // Maple around the centre of the board, the queen at the centre, white and black pieces round her.
    EXPECT_GT(Count(img, 560, 260, 720, 320, Wood), 6000);
    EXPECT_GT(Count(img, 620, 360, 660, 400, QueenRed), 60);
    EXPECT_GT(Count(img, 570, 320, 710, 440, Ivory), 300);
    EXPECT_GT(Count(img, 570, 320, 710, 440, Ebony), 300);
    // The gold aiming line above the striker on the near baseline.
    EXPECT_GT(Count(img, 560, 420, 720, 540, AimGold), 15);
}

TEST(Screenshot, HardMatchHasNoAimingLine) {
    CARROM_REQUIRE_DISPLAY();
    Shot s = Capture("hard", "--scene Carrom_SinglePlayer --hard --after 3");
    if (!s.ok) return;  // Capture has said why
    EXPECT_GT(Count(s.image, 560, 260, 720, 320, Wood), 6000);
    EXPECT_EQ(Count(s.image, 0, 0, s.image.Width(), s.image.Height(), AimGold), 0);
}

TEST(Screenshot, TheMatchOpensOnTheHumansTurnWithTheScoreAndANotice) {
    Shot s = Capture("score", "--scene Carrom_SinglePlayer --easy --after 1");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    // The human's name box, top left, has its red turn rim from the first turn; the computer's
    // box, top right, a white one.
    EXPECT_GT(Count(img, 8, 8, 330, 86, QueenRed), 400);
    EXPECT_LT(Count(img, 886, 8, 1210, 86, QueenRed), 50);
    // The score lines under the names: cream letters on the dark wood of each box.
    EXPECT_GT(Count(img, 80, 52, 300, 76, [](Rgba8 p) { return p.r > 170 && p.g > 150 && p.b > 110; }), 80);
    EXPECT_GT(Count(img, 960, 52, 1180, 76, [](Rgba8 p) { return p.r > 170 && p.g > 150 && p.b > 110; }), 80);
    // The cream notice card above the board's far edge.
    EXPECT_GT(Count(img, 400, 105, 880, 165, Ivory), 20000);
}

TEST(Screenshot, ATallWindowKeepsTheControlsOffTheBoardsPockets) {
    Shot s = Capture("tall", "--scene Carrom_SinglePlayer --easy --after 4 --width 720 --height 1280");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 720);
    auto hole = [](Rgba8 p) { return p.r < 30 && p.g < 30 && p.b < 30; };
    // The near pockets show black, not under a control's brown face.
    EXPECT_GT(Count(img, 75, 858, 105, 885, hole), 300);
    EXPECT_GT(Count(img, 612, 858, 642, 885, hole), 300);
    // The controls are below the board, and the two name boxes side by side on the top strip.
    auto face = [](Rgba8 p) { return p.r > 50 && p.r < 110 && p.g > 30 && p.g < 80 && p.b < 60; };
    EXPECT_GT(Count(img, 15, 1000, 105, 1200, face), 10000);
    EXPECT_GT(Count(img, 595, 1000, 695, 1200, face), 10000);
    EXPECT_LT(Count(img, 329, 20, 330, 70, [](Rgba8 p) { return QueenRed(p) || Ivory(p); }), 5)
        << "the boxes do not overlap";
}

TEST(Screenshot, A4To3WindowKeepsTheStripsBesideTheBoard) {
    Shot s = Capture("small", "--scene Carrom_SinglePlayer --easy --after 3 --width 800 --height 600");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 800);
    auto hole = [](Rgba8 p) { return p.r < 30 && p.g < 30 && p.b < 30; };
    // The near pockets show black, not under a strip's brown face.
    EXPECT_GT(Count(img, 138, 505, 162, 525, hole), 200);
    EXPECT_GT(Count(img, 636, 505, 660, 525, hole), 200);
    // AIM and SLIDE stand left of the board's far half, POWER right of the board.
    auto face = [](Rgba8 p) { return p.r > 20 && p.r < 70 && p.g > 10 && p.g < 50 && p.b < 40; };
    EXPECT_GT(Count(img, 10, 190, 38, 330, face), 2500);
    EXPECT_GT(Count(img, 50, 190, 80, 330, face), 2500);
    EXPECT_GT(Count(img, 745, 200, 790, 480, face), 9000);
}
