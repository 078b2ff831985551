#pragma once
// Textures by name for one App. Scenes register painters (functions that paint an Image) under a
// name; the window paints and uploads each the first time something draws with it. Headless runs
// register the same names and never paint.
#include <functional>
#include <map>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

class App;
class Renderer;

class TextureLibrary {
public:
    using Painter = std::function<Image()>;

    static TextureLibrary& Of(App& app);

    void Register(const std::string& name, Painter painter);
    bool Has(const std::string& name) const { return painters_.count(name) != 0; }
    // Paints and uploads on first use; an empty handle for an unknown name or a failed upload.
    TextureHandle Resolve(const std::string& name, Renderer& renderer);
    // The GL texture id of a resolved texture, for the UI (0 when not resolved).
    unsigned GlId(const std::string& name, Renderer& renderer);

private:
    std::map<std::string, Painter> painters_;
    std::map<std::string, TextureHandle> uploaded_;
};
