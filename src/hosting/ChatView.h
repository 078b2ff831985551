#pragma once
// The chat button and window the desktop plugin draws in-game. The plugin passes its chat
// operations on to one when the game has given it one, and does nothing with them otherwise.
// Called on the main loop, and calls the `sent` callback there, with each line as it is sent.
#include <cstdint>
#include <string>

#include "hosting/HostPlugin.h"

class ChatView {
public:
    virtual ~ChatView() = default;
    virtual void Show(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) = 0;
    virtual void Move(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) = 0;
    virtual void Close() = 0;
    virtual void CloseWindow() = 0;
    virtual void Receive(const std::string& name, const std::string& message) = 0;
};
