#pragma once
// Opens a web page in the desktop's own browser through xdg-open, started directly with its
// arguments (no shell ever sees the address). Only http:// and https:// addresses are opened:
// the address comes from a settings file, and xdg-open would as happily run a file or a scheme
// handler.
#include <string>
#include <string_view>

class SystemBrowser {
public:
    // An http:// or https:// address with a host and nothing a browser would not take literally
    // (no blanks or control characters).
    static bool Openable(std::string_view address);
    // False (and logged) when the address is refused or xdg-open cannot be started. Does not wait
    // for the browser.
    static bool Open(const std::string& address);
};
