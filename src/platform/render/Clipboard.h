#pragma once
// The desktop's clipboard, as an engine service (app.Service<Clipboard>()). Where a window runs,
// the text goes on the system clipboard through SDL, so a player can paste a room ID into a
// message; a headless run has no desktop and keeps the text here only, which is also what a test
// reads back.
#include <string>

class Clipboard {
public:
    // True when the text reached the system clipboard (false in a headless run or on an SDL error).
    bool SetText(const std::string& text);
    // The last text put here, whether or not a system clipboard took it.
    const std::string& LastText() const { return last_; }

private:
    std::string last_;
};
