#pragma once
// Dear ImGui's context, fonts and frame calls. The retained UI components draw their panels, texts,
// images and buttons into ImGui draw lists between BeginFrame and EndFrame; EndFrame renders them
// over the 3D picture. Without a window (headless runs and tests) the same calls build draw lists
// that are simply not drawn.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/FrameDamage.h"

struct ImFont;
struct ImDrawData;
struct ImGuiContext;
class Window;

enum class FontWeight { kRegular, kBold };

struct UiFontSettings {
    std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<float> sizes{16.0f, 24.0f, 36.0f, 54.0f};  // pixel heights baked into the atlas
};

class UiContext {
public:
    UiContext() = default;
    ~UiContext();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    // `window` may be null (headless). A missing font file is logged and replaced by ImGui's built-in
    // font, so text still shows.
    bool Init(Window* window, const UiFontSettings& fonts = {});
    void Shutdown();
    bool Initialised() const { return context_ != nullptr; }
    bool Windowed() const { return window_ != nullptr; }

    // Feeds one SDL event to ImGui (text input, keyboard focus). Returns true when ImGui wants the
    // mouse or keyboard for itself.
    bool ProcessEvent(const SDL_Event& event);

    // `displaySize` is used headless; windowed frames take the window's own size.
    void BeginFrame(float deltaSeconds, float displayWidth = 1280.0f, float displayHeight = 720.0f);
    // Render then Draw.
    void EndFrame();
    // Closes the frame's draw lists; true when they are the same as the last frame's, to the
    // vertex (so a picture kept with them drawn is still right).
    bool Render();
    // After a Render that found a change: true with the window rectangle (pixels from the bottom
    // left) outside of which the new lists draw the same pixels as the last ones, false when the
    // change could be anywhere. A countdown ticking changes a few digits' worth of the window.
    bool ChangedIn(FrameDamage::Rect& area) const;
    // Draws the closed frame's lists over the window's framebuffer; with `within`, only inside it.
    void Draw(const FrameDamage::Rect* within = nullptr);

    // The baked font closest to `pixelSize` (the next larger one when between two); never null once
    // initialised. Scale it by pixelSize / FontSize for an exact size.
    ImFont* Font(FontWeight weight, float pixelSize) const;
    float FontSize(const ImFont* font) const;

    void MakeCurrent() const;
    ImGuiContext* Context() const { return context_; }

private:
    struct BakedFont {
        FontWeight weight;
        float size;
        ImFont* font;
    };
    void LoadFonts(const UiFontSettings& settings);
    void UploadAtlas();
    // Sets change_ from lists_ against lastLists_; false when the change cannot be placed.
    bool FindChange(const ImDrawData& data);

    // One copy of each font file, shared by its sizes while the atlas is baked.
    std::vector<std::vector<char>> fontFiles_;
    unsigned atlasTexture_ = 0;  // GL name of the one-channel atlas; 0 headless

    ImGuiContext* context_ = nullptr;
    Window* window_ = nullptr;
    bool backendsStarted_ = false;
    bool frameOpen_ = false;
    bool rendered_ = false;  // Render closed a frame that Draw has not drawn yet
    std::vector<BakedFont> fonts_;
    // The last and this frame's draw lists flattened, for Render's comparison: a header (display
    // place, size and scale), then each triangle as drawn (its three vertices, clip rectangle and texture).
    std::vector<unsigned char> lastLists_, lists_;
    bool changeKnown_ = false;
    FrameDamage::Rect change_;
};
