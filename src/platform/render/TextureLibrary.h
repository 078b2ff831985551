#pragma once
// Textures by name for one App. Scenes register painters (functions that paint an Image) under a
// name; the window paints and uploads each the first time something draws with it. Headless runs
// register the same names and never paint. A window may have every picture painted ahead on worker
// threads while it sets up, and painters may size their picture to the window's height.
#include <functional>
#include <future>
#include <map>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

class App;
class Renderer;

class TextureLibrary {
public:
    using Painter = std::function<Image()>;
    // Paints for a window `screenHeight` pixels tall. Called on a worker thread when painted ahead:
    // it must not touch the App or anything shared.
    using SizedPainter = std::function<Image(int screenHeight)>;

    static TextureLibrary& Of(App& app);
    ~TextureLibrary();

    void Register(const std::string& name, Painter painter);
    void Register(const std::string& name, SizedPainter painter);
    // Starts painting every registered picture not yet uploaded, each on its own thread, for a
    // window of that height; Resolve then waits for the one it needs.
    void PaintAhead(int screenHeight);
    bool Has(const std::string& name) const { return painters_.count(name) != 0; }
    // Paints and uploads on first use; an empty handle for an unknown name or a failed upload.
    TextureHandle Resolve(const std::string& name, Renderer& renderer);
    // The GL texture id of a resolved texture, for the UI (0 when not resolved).
    unsigned GlId(const std::string& name, Renderer& renderer);

    // The window height pictures are painted for when nothing told it (a common desktop's).
    static constexpr int kDefaultScreenHeight = 1080;

private:
    std::map<std::string, SizedPainter> painters_;
    std::map<std::string, std::future<Image>> ahead_;
    int screenHeight_ = kDefaultScreenHeight;
    std::map<std::string, TextureHandle> uploaded_;
};
