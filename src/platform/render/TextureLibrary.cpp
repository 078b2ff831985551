#include "platform/render/TextureLibrary.h"

#include "platform/core/App.h"
#include "platform/render/Renderer.h"

TextureLibrary& TextureLibrary::Of(App& app) { return app.Service<TextureLibrary>(); }

void TextureLibrary::Register(const std::string& name, Painter painter) {
    if (!painters_.count(name)) painters_[name] = std::move(painter);
}

TextureHandle TextureLibrary::Resolve(const std::string& name, Renderer& renderer) {
    if (name.empty()) return {};
    if (auto it = uploaded_.find(name); it != uploaded_.end()) return it->second;
    auto p = painters_.find(name);
    if (p == painters_.end()) {
        Log::Warn("No texture named '{}'", name);
        uploaded_[name] = {};
        return {};
    }
    TextureSettings settings;
    settings.repeat = false;
    TextureHandle h = renderer.AddTexture(p->second(), settings);
    uploaded_[name] = h;
    return h;
}

unsigned TextureLibrary::GlId(const std::string& name, Renderer& renderer) {
    TextureHandle h = Resolve(name, renderer);
    return h ? renderer.TextureGlId(h) : 0u;
}
