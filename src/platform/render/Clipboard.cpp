#include "platform/render/Clipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

bool Clipboard::SetText(const std::string& text) {
    last_ = text;
    // SDL's clipboard needs the video subsystem, which only a window starts.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warn("Clipboard: the text was not copied: {}", SDL_GetError());
        return false;
    }
    return true;
}
