#include "platform/render/UiContext.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace {

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    // Only as tall as the glyphs need: rounding up to a power of two could double it.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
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
    if (window_) {
        UploadAtlas();
    } else {
        // Headless frames still need a built atlas: text measuring and layout run the same.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        io.Fonts->SetTexID(nullptr);
    }
    // The baked glyphs are all the frames need: the font files and the CPU pixels can go.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    fontFiles_.clear();
    return true;
}

void UiContext::LoadFonts(const UiFontSettings& settings) {
    ImGuiIO& io = ImGui::GetIO();
    fonts_.clear();
    fontFiles_.clear();
    for (auto [weight, path] : {std::pair{FontWeight::kRegular, settings.regularPath},
                                std::pair{FontWeight::kBold, settings.boldPath}}) {
        std::vector<char> file = ReadAll(path);
        if (file.empty()) {
            Log::Error("UI: font {} cannot be read; using the built-in font", path);
            continue;
        }
        std::vector<char>& data = fontFiles_.emplace_back(std::move(file));
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // every size reads the one copy in fontFiles_
        // Glyphs baked at twice their width for sub-pixel placement rather than three times: ImGui's
        // own advice, no difference to see in the text, and a third fewer texels in the atlas.
        config.OversampleH = 2;
        for (float size : settings.sizes) {
            if (size <= 0) continue;
            if (ImFont* f = io.Fonts->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &config))
                fonts_.push_back({weight, size, f});
            else Log::Error("UI: font {} at {} px failed to load", path, size);
        }
    }
    if (fonts_.empty()) fonts_.push_back({FontWeight::kRegular, 13.0f, io.Fonts->AddFontDefault()});
    io.FontDefault = Font(FontWeight::kRegular, 16.0f);
}

// ImGui's OpenGL backend would upload the atlas as RGBA, four bytes a texel with a CPU copy to match.
// The glyphs are coverage only, so one channel swizzled to (1, 1, 1, coverage) looks the same to its
// shader at a quarter of the memory. The backend still makes its own font texture when it creates its
// device objects; it is given a throwaway atlas of ImGui's small built-in font for that.
void UiContext::UploadAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    ImFontAtlas* ours = io.Fonts;
    {
        ImFontAtlas throwaway;
        io.Fonts = &throwaway;
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts = ours;
    }
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    atlasTexture_ = tex;
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex)));
}

void UiContext::Shutdown() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (atlasTexture_) {
        GLuint tex = atlasTexture_;
        glDeleteTextures(1, &tex);
        atlasTexture_ = 0;
    }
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
    Render();
    Draw();
}

bool UiContext::Render() {
    if (!context_ || !frameOpen_) return false;
    MakeCurrent();
    ImGui::Render();
    frameOpen_ = false;
    rendered_ = true;
    const ImDrawData* data = ImGui::GetDrawData();
    lists_.clear();
    auto append = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        lists_.insert(lists_.end(), b, b + n);
    };
    append(&data->DisplayPos, sizeof data->DisplayPos);
    append(&data->DisplaySize, sizeof data->DisplaySize);
    append(&data->FramebufferScale, sizeof data->FramebufferScale);
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        append(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        append(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            append(&cmd.ClipRect, sizeof cmd.ClipRect);
            append(&cmd.TextureId, sizeof cmd.TextureId);
            append(&cmd.VtxOffset, sizeof cmd.VtxOffset);
            append(&cmd.IdxOffset, sizeof cmd.IdxOffset);
            append(&cmd.ElemCount, sizeof cmd.ElemCount);
            append(&cmd.UserCallback, sizeof cmd.UserCallback);
        }
    }
    const bool same = lists_ == lastLists_;
    lists_.swap(lastLists_);
    return same;
}

void UiContext::Draw() {
    if (!context_ || !backendsStarted_ || !rendered_) return;
    rendered_ = false;
    MakeCurrent();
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
