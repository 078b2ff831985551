#include "platform/render/UiContext.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace {

bool Readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

}  // namespace

UiContext::~UiContext() { Shutdown(); }

bool UiContext::Init(Window* window, const UiFontSettings& fonts) {
    Shutdown();
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Layout lives in our retained components; ImGui must not write imgui.ini next to the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadFonts(fonts);
    window_ = (window && window->IsOpen()) ? window : nullptr;
    if (window_) {
        if (!ImGui_ImplSDL2_InitForOpenGL(window_->Handle(), window_->GlContext()) ||
            !ImGui_ImplOpenGL3_Init("#version 330 core")) {
            Log::Error("UI: Dear ImGui backends failed to start; the UI is not drawn");
            window_ = nullptr;
        } else {
            backendsStarted_ = true;
        }
    }
    if (!window_) {
        // Headless frames still need a built atlas: text measuring and layout run the same.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        io.Fonts->SetTexID(nullptr);
    }
    return true;
}

void UiContext::LoadFonts(const UiFontSettings& settings) {
    ImGuiIO& io = ImGui::GetIO();
    fonts_.clear();
    for (auto [weight, path] : {std::pair{FontWeight::kRegular, settings.regularPath},
                                std::pair{FontWeight::kBold, settings.boldPath}}) {
        if (!Readable(path)) {
            Log::Error("UI: font {} cannot be read; using the built-in font", path);
            continue;
        }
        for (float size : settings.sizes) {
            if (size <= 0) continue;
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), size)) fonts_.push_back({weight, size, f});
            else Log::Error("UI: font {} at {} px failed to load", path, size);
        }
    }
    if (fonts_.empty()) fonts_.push_back({FontWeight::kRegular, 13.0f, io.Fonts->AddFontDefault()});
    io.FontDefault = Font(FontWeight::kRegular, 16.0f);
}

void UiContext::Shutdown() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (backendsStarted_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    window_ = nullptr;
    backendsStarted_ = false;
    frameOpen_ = false;
    fonts_.clear();
}

void UiContext::MakeCurrent() const {
    if (context_) ImGui::SetCurrentContext(context_);
}

bool UiContext::ProcessEvent(const SDL_Event& event) {
    if (!context_ || !backendsStarted_) return false;
    MakeCurrent();
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        default:
            return false;
    }
}

void UiContext::BeginFrame(float deltaSeconds, float displayWidth, float displayHeight) {
    if (!context_) return;
    MakeCurrent();
    if (frameOpen_) EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (backendsStarted_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // The backend reads SDL's idea of the size; draw for the size the window really has.
        if (window_) {
            PixelSize win = window_->WindowSize(), drawable = window_->DrawableSize();
            if (win.width > 0 && win.height > 0) {
                io.DisplaySize = ImVec2(static_cast<float>(win.width), static_cast<float>(win.height));
                io.DisplayFramebufferScale = ImVec2(static_cast<float>(drawable.width) / static_cast<float>(win.width),
                                                    static_cast<float>(drawable.height) / static_cast<float>(win.height));
            }
        }
    } else {
        io.DisplaySize = ImVec2(std::max(displayWidth, 1.0f), std::max(displayHeight, 1.0f));
    }
    // ImGui insists on a positive step; a paused or first frame passes zero.
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    ImGui::NewFrame();
    frameOpen_ = true;
}

void UiContext::EndFrame() {
    if (!context_ || !frameOpen_) return;
    MakeCurrent();
    ImGui::Render();
    frameOpen_ = false;
    if (!backendsStarted_) return;
    PixelSize s = window_->DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* UiContext::Font(FontWeight weight, float pixelSize) const {
    const BakedFont* best = nullptr;
    auto better = [&](const BakedFont& f) {
        if (!best) return true;
        bool fBig = f.size >= pixelSize, bBig = best->size >= pixelSize;
        if (fBig != bBig) return fBig;
        return fBig ? f.size < best->size : f.size > best->size;
    };
    for (const BakedFont& f : fonts_)
        if (f.weight == weight && better(f)) best = &f;
    if (!best)
        for (const BakedFont& f : fonts_)
            if (better(f)) best = &f;
    return best ? best->font : nullptr;
}

float UiContext::FontSize(const ImFont* font) const {
    for (const BakedFont& f : fonts_)
        if (f.font == font) return f.size;
    return 13.0f;
}
