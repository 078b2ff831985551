// The four-seat match screen as a player sees it in a real window: three headless bots and one
// windowed bot in a room over loopback, the window pictured just after the third turn came up,
// in a wide, a small and a tall window. The picture shows the turn's notice card over the board's
// far edge, the four name boxes in the corners with their side tags (the windowed player's partner
// marked), and one box's red turn rim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "PeerProcesses.h"
#include "platform/render/Image.h"
#include "platform/render/PngFile.h"
#include "support/Environment.h"

namespace {

bool Ivory(Rgba8 p) { return p.r > 200 && p.g > 195 && p.b > 175 && std::abs(p.r - p.b) < 45; }
bool Ebony(Rgba8 p) { return p.r < 60 && p.g < 60 && p.b < 60; }
bool TurnRed(Rgba8 p) { return p.r > 170 && p.g < 60 && p.b < 60; }
// The dark wood face of a name box.
bool BoxFace(Rgba8 p) { return p.r > 70 && p.r < 110 && p.g > 40 && p.g < 70 && p.b > 15 && p.b < 45; }

struct Box {
    int x0, y0, x1, y1;
};

int Count(const Image& img, Box b, const std::function<bool(Rgba8)>& test) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (test(img.At(x, y))) ++n;
    return n;
}

class NetMatchScreenshot : public PeerProcesses {
protected:
    // The room's host and two joiners headless, the third joiner (seat 2, white, the host's
    // partner) in a window of `width` x `height` that pictures turn 3 into `png`.
    bool Picture(int width, int height, const std::string& png, const std::string& log) {
        const nlohmann::json settings{{"tunnelHosts", {{"0", "127.0.0.1"}}}};
        PeerProcess& host = Start(settings, {"--host", "4", "--bot", "--name", "Hostess"});
        auto room = host.WaitForEvent("room", 60);
        if (!room) {
            ADD_FAILURE() << "the host never opened its room";
            return false;
        }
        const std::string id = (*room)["room_id"];
        // One at a time, so that the seats follow the joining order.
        const auto seated = [&](std::size_t slot, const std::string& name) {
            return host.WaitFor(
                [&](const nlohmann::json& j) {
                    return j.value("event", "") == "lobby" && j["names"].size() > slot && j["names"][slot] == name;
                },
                60);
        };
        Start(settings, {"--join", id, "--bot", "--name", "Ann"});
        if (!seated(1, "Ann")) return false;
        std::vector<std::string> window{"--data-dir", DataDir(settings), "--join", id, "--bot", "--name", "Bob",
                                        "--width", std::to_string(width), "--height", std::to_string(height),
                                        "--screenshot", png, "--after-turn", "3", "--after", "0.5"};
        peers_.push_back(std::make_unique<PeerProcess>(window, log));
        PeerProcess& windowed = *peers_.back();
        if (!seated(2, "Bob")) return false;
        Start(settings, {"--join", id, "--bot", "--name", "Cid"});
        const int code = windowed.WaitExit(120);
        if (code != 0) ADD_FAILURE() << "the windowed peer ended with " << code;
        return code == 0;
    }
};

struct Window {
    int width, height;
    Box notice;      // inside the notice card
    Box boxes[4];    // inside each seat's box, clockwise from the top-left (seats 0 to 3)
    Box partnerTag;  // the tag on the top-left box, the host's: "PARTNER" in white
    Box blackTag;    // the tag on the top-right box: "BLACK"
};

class FourSeatScreen : public NetMatchScreenshot, public ::testing::WithParamInterface<Window> {};

}  // namespace

TEST_P(FourSeatScreen, ShowsTheNewsTheNameBoxesAndThePartnerTag) {
    CARROM_REQUIRE_DISPLAY();
    const Window& w = GetParam();
    const std::string dir = DataDir({});
    const std::string png = dir + "/shot.png";
    if (!Picture(w.width, w.height, png, dir + "/windowed.log")) return;
    auto img = PngFile::Read(png);
    ASSERT_TRUE(img) << "no picture";
    // CARROM_KEEP_SHOTS names a folder to keep the pictures in, to look at them.
    if (const char* keep = std::getenv("CARROM_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/four-seat-" + std::to_string(w.width) + "x" +
                                            std::to_string(w.height) + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(img->Width(), w.width);
    const Box& n = w.notice;
    EXPECT_GT(Count(*img, n, Ivory), (n.x1 - n.x0) * (n.y1 - n.y0) / 2) << "the notice card";
    int red = 0;
    for (const Box& b : w.boxes) {
        EXPECT_GT(Count(*img, b, BoxFace), (b.x1 - b.x0) * (b.y1 - b.y0) / 3) << "a name box";
        red += Count(*img, {b.x0 - 14, b.y0 - 14, b.x1 + 14, b.y1 + 14}, TurnRed) > 100 ? 1 : 0;
    }
    EXPECT_EQ(red, 1) << "one box has the turn's red rim";
    const Box& pt = w.partnerTag;
    EXPECT_GT(Count(*img, pt, Ivory), (pt.x1 - pt.x0) * (pt.y1 - pt.y0) / 3) << "the partner's white tag";
    const Box& bt = w.blackTag;
    EXPECT_GT(Count(*img, bt, Ebony), (bt.x1 - bt.x0) * (bt.y1 - bt.y0) / 3) << "the black side's tag";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FourSeatScreen,
    ::testing::Values(
        Window{1280, 720, {400, 108, 880, 166},
               {{20, 20, 280, 70}, {940, 20, 1200, 70}, {1000, 650, 1260, 700}, {20, 650, 280, 700}},
               {178, 2, 268, 14}, {1098, 2, 1188, 14}},
        Window{800, 600, {230, 78, 570, 120},
               {{12, 14, 200, 50}, {552, 14, 740, 50}, {600, 550, 788, 586}, {12, 550, 200, 586}},
               {128, 1, 194, 10}, {668, 1, 734, 10}},
        Window{720, 1280, {120, 276, 600, 336},
               {{20, 20, 280, 70}, {380, 20, 640, 70}, {440, 1210, 700, 1260}, {20, 1210, 280, 1260}},
               {178, 2, 268, 14}, {538, 2, 628, 14}}),
    [](const ::testing::TestParamInfo<Window>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });
