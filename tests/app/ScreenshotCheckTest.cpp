#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// `settings`, when given, is the data folder's settings.json (a room hosted without a tunnel).
Shot Capture(const std::string& name, const std::string& args, const std::string& settings = "") {
    fs::path dir = fs::temp_directory_path() / ("carrom-shot-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (!settings.empty()) std::ofstream(dir / "data" / "settings.json") << settings;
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
    // The cream notice card in the top strip, between the countdown and the computer's box; the
    // board's far rail below it is left in view.
    EXPECT_GT(Count(img, 540, 15, 870, 75, Ivory), 15000);
    EXPECT_LT(Count(img, 400, 105, 880, 200, Ivory), 200);
}

namespace {

bool Hole(Rgba8 p) { return p.r < 30 && p.g < 30 && p.b < 30; }
// The rails' dark wood.
bool Rail(Rgba8 p) { return p.r > 70 && p.r < 160 && p.g > 30 && p.g < 80 && p.b < 50 && p.r > p.g + 30; }
// The face of a control strip.
bool ControlFace(Rgba8 p) { return p.r > 45 && p.r < 80 && p.g > 28 && p.g < 50 && p.b < 35; }

}  // namespace

// A wide, low window on the human's first turn with the turn notice up: the notice hides neither
// the far rail nor its pockets, the POWER strip starts below the computer's box, and nothing lies
// over the near rail.
TEST(Screenshot, AWideLowWindowShowsTheNoticeClearOfTheBoard) {
    Shot s = Capture("wide", "--scene Carrom_SinglePlayer --easy --after 1.5 --width 1900 --height 560");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 1900);
    ASSERT_EQ(img.Height(), 560);
    EXPECT_GT(Count(img, 950, 20, 1300, 75, Ivory), 12000) << "the notice, in the top strip";
    for (int x : {788, 1110}) {
        SCOPED_TRACE(x);
        EXPECT_GT(Count(img, x - 8, 160, x + 8, 172, Hole), 120) << "a far pocket shows";
    }
    EXPECT_LT(Count(img, 1640, 86, 1780, 100, ControlFace), 50) << "no strip under the computer's box";
    EXPECT_GT(Count(img, 1640, 125, 1780, 200, ControlFace), 5000) << "the POWER strip below it";
    EXPECT_GT(Count(img, 700, 520, 950, 530, Rail), 2000) << "the near rail shows";
}

// A tall window: the turn notice, up from the start, lies under the countdown; once the board is
// fitted, its far rail starts just under the notice's place, with no gap, and its far pockets show.
TEST(Screenshot, ATallWindowShowsTheNoticeAboveTheBoard) {
    Shot s = Capture("tallnotice", "--scene Carrom_SinglePlayer --easy --after 1.5 --width 675 --height 1200");
    if (!s.ok) GTEST_SKIP() << "no display";
    ASSERT_EQ(s.image.Width(), 675);
    EXPECT_GT(Count(s.image, 110, 218, 565, 274, Ivory), 15000) << "the notice";

    Shot fitted = Capture("tallboard", "--scene Carrom_SinglePlayer --easy --after 6 --width 675 --height 1200");
    if (!fitted.ok) return;  // Capture has said why
    const Image& img = fitted.image;
    EXPECT_LT(Count(img, 0, 200, 675, 282, Rail), 50) << "the board starts under the notice's place";
    EXPECT_GT(Count(img, 150, 296, 525, 316, Rail), 5000) << "the far rail right under it, no gap";
    for (int x : {107, 566}) {
        SCOPED_TRACE(x);
        EXPECT_GT(Count(img, x - 8, 340, x + 8, 352, Hole), 120) << "a far pocket shows";
    }
}

TEST(Screenshot, ATallWindowKeepsTheControlsOffTheBoardsPockets) {
    Shot s = Capture("tall", "--scene Carrom_SinglePlayer --easy --after 4 --width 720 --height 1280");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 720);
    // The near pockets show black, not under a control's brown face.
    EXPECT_GT(Count(img, 75, 858, 105, 885, Hole), 300);
    EXPECT_GT(Count(img, 612, 858, 642, 885, Hole), 300);
    // The controls are below the board, and the two name boxes side by side on the top strip.
    auto face = [](Rgba8 p) { return p.r > 50 && p.r < 110 && p.g > 30 && p.g < 80 && p.b < 60; };
    EXPECT_GT(Count(img, 15, 1000, 105, 1200, face), 10000);
    EXPECT_GT(Count(img, 595, 1000, 695, 1200, face), 10000);
    EXPECT_LT(Count(img, 329, 20, 330, 70, [](Rgba8 p) { return QueenRed(p) || Ivory(p); }), 5)
        << "the boxes do not overlap";
}

TEST(Screenshot, ATallWindowShowsTheLobbyAcrossItsWidthWithTheRoomIdAndTheReadyMark) {
    // The host's bot closes the room dialog and marks itself ready, as a player would.
    Shot s = Capture("lobby-tall", "--host 2 --bot --name Hostess --after 3 --width 720 --height 1280",
                     R"({"tunnelMode": "off"})");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 720);
    auto cream = [](Rgba8 p) { return p.r > 240 && p.g > 225 && p.b > 190 && p.b < 220; };
    auto green = [](Rgba8 p) { return p.g > 120 && p.g < 160 && p.r > 65 && p.r < 105 && p.b < 85; };
    auto brass = [](Rgba8 p) { return p.r > 215 && p.g > 160 && p.g < 195 && p.b < 95; };
    // The controls card stands under the players card, as wide as the window: cream reaches both
    // edges there (the wide layout, shrunk into a band, would leave the backdrop at the sides).
    EXPECT_GT(Count(img, 25, 560, 200, 640, cream), 13000);
    EXPECT_GT(Count(img, 520, 560, 695, 640, cream), 13000);
    // The players card above it, just as wide, under the title and the room ID.
    EXPECT_GT(Count(img, 25, 250, 200, 340, cream), 5000);
    EXPECT_GT(Count(img, 520, 250, 695, 340, cream), 5000);
    // The host's slot carries the green READY mark at its right end.
    EXPECT_GT(Count(img, 520, 362, 670, 398, green), 3500);
    // The ready button, pressed by the bot, is still the big green one (it reads NOT READY).
    EXPECT_GT(Count(img, 210, 772, 510, 832, green), 14000);
    // The room ID line has its COPY button.
    EXPECT_GT(Count(img, 500, 174, 610, 202, brass), 1200);
}

TEST(Screenshot, A4To3WindowKeepsTheStripsBesideTheBoard) {
    Shot s = Capture("small", "--scene Carrom_SinglePlayer --easy --after 3 --width 800 --height 600");
    if (!s.ok) GTEST_SKIP() << "no display";
    const Image& img = s.image;
    ASSERT_EQ(img.Width(), 800);
    // The near pockets show black, not under a strip's brown face.
    EXPECT_GT(Count(img, 138, 505, 162, 525, Hole), 200);
    EXPECT_GT(Count(img, 636, 505, 660, 525, Hole), 200);
    // AIM and SLIDE stand left of the board's far half, POWER right of the board.
    auto face = [](Rgba8 p) { return p.r > 20 && p.r < 70 && p.g > 10 && p.g < 50 && p.b < 40; };
    EXPECT_GT(Count(img, 10, 190, 38, 330, face), 2500);
    EXPECT_GT(Count(img, 50, 190, 80, 330, face), 2500);
    EXPECT_GT(Count(img, 745, 200, 790, 480, face), 9000);
}
