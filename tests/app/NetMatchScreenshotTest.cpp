// The four-seat match screen as players see it in real windows: a headless host and three windowed
// bots in one room over loopback, in a wide (1280 x 720), a small (800 x 600) and a tall (720 x 1280)
// window, each pictured just after the third turn came up. Each picture shows the turn's notice
// card over the board's far edge, the four name boxes in the corners with their side tags (white
// or black; the player's partner's reads "PARTNER"), and one box's red turn rim.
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

struct Window {
    const char* name;
    int width, height;
    Box notice;     // inside the notice card
    Box boxes[4];   // inside each seat's box, clockwise from the top-left (seats 0 to 3)
    Box tags[4];    // inside each box's side tag
};

const Window kWindows[] = {
    {"Ann", 1280, 720, {400, 108, 880, 166},
     {{20, 20, 280, 70}, {940, 20, 1200, 70}, {1000, 650, 1260, 700}, {20, 650, 280, 700}},
     {{182, 2, 265, 14}, {1102, 2, 1185, 14}, {1167, 636, 1250, 648}, {182, 636, 265, 648}}},
    {"Bob", 800, 600, {230, 78, 570, 120},
     {{12, 14, 200, 50}, {552, 14, 740, 50}, {600, 550, 788, 586}, {12, 550, 200, 586}},
     {{132, 1, 192, 10}, {672, 1, 732, 10}, {719, 539, 779, 548}, {132, 539, 192, 548}}},
    {"Cid", 720, 1280, {120, 232, 600, 292},
     {{20, 20, 280, 70}, {380, 20, 640, 70}, {440, 1210, 700, 1260}, {20, 1210, 280, 1260}},
     {{182, 2, 265, 14}, {542, 2, 625, 14}, {607, 1196, 690, 1208}, {182, 1196, 265, 1208}}},
};

// Seats 1 to 3 in windows, in the order of kWindows; each writes `<dir>/<name>.png`.
class NetMatchScreenshot : public PeerProcesses {
protected:
    bool Picture(const std::string& dir) {
        const nlohmann::json settings{{"tunnelHosts", {{"0", "127.0.0.1"}}}};
        PeerProcess& host = Start(settings, {"--host", "4", "--bot", "--name", "Hostess"});
        auto room = host.WaitForEvent("room", 60);
        if (!room) {
            ADD_FAILURE() << "the host never opened its room";
            return false;
        }
        const std::string id = (*room)["room_id"];
        std::vector<PeerProcess*> windowed;
        for (std::size_t i = 0; i < std::size(kWindows); ++i) {
            const Window& w = kWindows[i];
            std::vector<std::string> args{"--data-dir", DataDir(settings), "--join", id, "--bot", "--name", w.name,
                                          "--width", std::to_string(w.width), "--height", std::to_string(w.height),
                                          "--screenshot", dir + "/" + w.name + ".png", "--after-turn", "3",
                                          "--after", "0.5"};
            peers_.push_back(std::make_unique<PeerProcess>(args, dir + "/" + w.name + ".log"));
            windowed.push_back(peers_.back().get());
            // One at a time, so that the seats follow the joining order.
            const std::size_t slot = i + 1;
            if (!host.WaitFor(
                    [&](const nlohmann::json& j) {
                        return j.value("event", "") == "lobby" && j["names"].size() > slot && j["names"][slot] == w.name;
                    },
                    60)) {
                ADD_FAILURE() << w.name << " never took seat " << slot;
                return false;
            }
        }
        bool ok = true;
        for (std::size_t i = 0; i < windowed.size(); ++i) {
            const int code = windowed[i]->WaitExit(120);
            if (code != 0) ADD_FAILURE() << kWindows[i].name << "'s window ended with " << code;
            ok = ok && code == 0;
        }
        return ok;
    }
};

}  // namespace

TEST_F(NetMatchScreenshot, EveryWindowShowsTheNewsTheNameBoxesAndTheSideTags) {
    CARROM_REQUIRE_DISPLAY();
    const std::string dir = DataDir({});
    if (!Picture(dir)) return;
    for (std::size_t i = 0; i < std::size(kWindows); ++i) {
        const Window& w = kWindows[i];
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height) + ", seat " + std::to_string(i + 1));
        const std::string png = dir + "/" + w.name + ".png";
        auto img = PngFile::Read(png);
        ASSERT_TRUE(img) << "no picture";
        // CARROM_KEEP_SHOTS names a folder to keep the pictures in, to look at them.
        if (const char* keep = std::getenv("CARROM_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/four-seat-" + std::to_string(w.width) + "x" +
                                                std::to_string(w.height) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(img->Width(), w.width);
        const auto area = [](const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };
        EXPECT_GT(Count(*img, w.notice, Ivory), area(w.notice) / 2) << "the notice card";
        int red = 0;
        for (int seat = 0; seat < 4; ++seat) {
            const Box& b = w.boxes[seat];
            EXPECT_GT(Count(*img, b, BoxFace), area(b) / 3) << "the box of seat " << seat;
            red += Count(*img, {b.x0 - 14, b.y0 - 14, b.x1 + 14, b.y1 + 14}, TurnRed) > 100 ? 1 : 0;
            // Even seats play white, odd ones black: the tag wears the side's colour.
            const Box& t = w.tags[seat];
            EXPECT_GT(Count(*img, t, seat % 2 == 0 ? Ivory : Ebony), area(t) / 3) << "the tag of seat " << seat;
        }
        EXPECT_EQ(red, 1) << "one box has the turn's red rim";
    }
}
