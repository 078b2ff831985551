#pragma once
// The sign-in form the desktop plugin shows in-game in place of a web page. Without one the
// plugin's showWebView does nothing and never calls back. Called on the main loop.
#include <cstdint>
#include <string>

#include "hosting/HostPlugin.h"

class SignInView {
public:
    virtual ~SignInView() = default;
    virtual void Show(const std::string& address, std::int32_t pixelShift, BrowserCallback done) = 0;
};
