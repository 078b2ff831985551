#pragma once
// The game's wish to close (the menu's back key), kept per App. Game code only asks; the main loop,
// which owns the window, reads it between frames and ends the run, so a test can observe the
// request without the process going away.
#include <string>

class App;

class QuitRequest {
public:
    static QuitRequest& Of(App& app);

    // Logs the reason once; asking again while a request stands changes nothing.
    void Request(const std::string& reason);
    bool Requested() const { return requested_; }
    void Clear() { requested_ = false; }

private:
    bool requested_ = false;
};
