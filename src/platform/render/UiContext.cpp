#include "platform/render/UiContext.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
    // A callback draws what the lists do not show: any change may then be anywhere.
    bool callbacks = false;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                callbacks = true;
                append(&cmd.UserCallback, sizeof cmd.UserCallback);
                continue;
            }
            for (unsigned t = 0; t + 2 < cmd.ElemCount; t += 3) {
                for (unsigned k = 0; k < 3; ++k) {
                    const ImDrawIdx index = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + t + k)];
                    append(&list->VtxBuffer[static_cast<int>(cmd.VtxOffset + index)], sizeof(ImDrawVert));
                }
                append(&cmd.ClipRect, sizeof cmd.ClipRect);
                append(&cmd.TextureId, sizeof cmd.TextureId);
            }
        }
    }
    const bool same = lists_ == lastLists_;
    changeKnown_ = !same && !callbacks && FindChange(*data);
    lists_.swap(lastLists_);
    return same;
}

bool UiContext::FindChange(const ImDrawData& data) {
    // Triangles drawn alike before and after the change (the longest common start and end of the two
    // sequences) give the same pixels wherever the others do not reach.
    constexpr std::size_t kHeader = sizeof(ImVec2) * 3;
    constexpr std::size_t kTriangle = 3 * sizeof(ImDrawVert) + sizeof(ImVec4) + sizeof(ImTextureID);
    const std::vector<unsigned char>&now = lists_, &was = lastLists_;
    if (was.size() < kHeader || std::memcmp(now.data(), was.data(), kHeader) != 0) return false;
    const std::size_t n = (now.size() - kHeader) / kTriangle, m = (was.size() - kHeader) / kTriangle;
    auto tri = [&](const std::vector<unsigned char>& v, std::size_t i) { return v.data() + kHeader + i * kTriangle; };
    std::size_t head = 0;
    while (head < n && head < m && std::memcmp(tri(now, head), tri(was, head), kTriangle) == 0) ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           std::memcmp(tri(now, n - 1 - tail), tri(was, m - 1 - tail), kTriangle) == 0)
        ++tail;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const std::vector<unsigned char>& v, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            for (int k = 0; k < 3; ++k) {
                ImDrawVert vert;
                std::memcpy(&vert, tri(v, i) + k * sizeof(ImDrawVert), sizeof vert);
                x0 = std::min(x0, vert.pos.x), y0 = std::min(y0, vert.pos.y);
                x1 = std::max(x1, vert.pos.x), y1 = std::max(y1, vert.pos.y);
            }
    };
    cover(now, head, n - tail);
    cover(was, head, m - tail);
    const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
    const int width = static_cast<int>(data.DisplaySize.x * sx), height = static_cast<int>(data.DisplaySize.y * sy);
    if (x1 < x0) {  // the same triangles in another order of lists: nothing to place
        change_ = {0, 0, width, height};
        return true;
    }
    // A pixel wider all round for the rasteriser's rounding, in GL's rows from the bottom.
    const int left = std::max(0, static_cast<int>(std::floor((x0 - data.DisplayPos.x) * sx)) - 1);
    const int right = std::min(width, static_cast<int>(std::ceil((x1 - data.DisplayPos.x) * sx)) + 1);
    const int top = std::max(0, static_cast<int>(std::floor((y0 - data.DisplayPos.y) * sy)) - 1);
    const int bottom = std::min(height, static_cast<int>(std::ceil((y1 - data.DisplayPos.y) * sy)) + 1);
    change_ = {left, height - bottom, std::max(0, right - left), std::max(0, bottom - top)};
    return true;
}

bool UiContext::ChangedIn(FrameDamage::Rect& area) const {
    if (!changeKnown_) return false;
    area = change_;
    return true;
}

void UiContext::Draw(const FrameDamage::Rect* within) {
    if (!context_ || !backendsStarted_ || !rendered_) return;
    rendered_ = false;
    MakeCurrent();
    PixelSize s = window_->DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    ImDrawData* data = ImGui::GetDrawData();
    if (within) {
        // The backend scissors each command to its clip rectangle: narrow those to `within`.
        const float sx = data->FramebufferScale.x, sy = data->FramebufferScale.y;
        const float x0 = data->DisplayPos.x + static_cast<float>(within->x) / sx;
        const float x1 = data->DisplayPos.x + static_cast<float>(within->x + within->width) / sx;
        const float y0 = data->DisplayPos.y + static_cast<float>(s.height - within->y - within->height) / sy;
        const float y1 = data->DisplayPos.y + static_cast<float>(s.height - within->y) / sy;
        for (int i = 0; i < data->CmdListsCount; ++i)
            for (ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
                cmd.ClipRect.x = std::max(cmd.ClipRect.x, x0), cmd.ClipRect.y = std::max(cmd.ClipRect.y, y0);
                cmd.ClipRect.z = std::min(cmd.ClipRect.z, x1), cmd.ClipRect.w = std::min(cmd.ClipRect.w, y1);
            }
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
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
