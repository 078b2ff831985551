#pragma once
// The game's wish to close (the menu's back key), kept per App. Game code only asks; the main loop,
// which owns the window, reads it between frames and ends the run, so a test can observe the
// request without the process going away.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class App;

class QuitRequest {
public:
    static QuitRequest& Of(App& app);

    // Logs the reason once; asking again while a request stands changes nothing.
    void Request(const std::string& reason);
    bool Requested() const { return requested_; }
    void Clear() { requested_ = false; }

    // Something that must ask before the window closes (a match under way) holds the close: the
    // window's close goes to `ask`, which answers whether it has taken it over (and will request
    // the quit itself once the player agrees). Holders are asked in turn, the latest first, until
    // one takes it over; each lets go only of its own hold.
    void HoldClose(const void* holder, std::function<bool()> ask);
    void ReleaseClose(const void* holder);
    // The window asks to close: true when a holder has taken it over and the window stays.
    bool AskBeforeClosing();

private:
    bool requested_ = false;
    std::vector<std::pair<const void*, std::function<bool()>>> holds_;
};
