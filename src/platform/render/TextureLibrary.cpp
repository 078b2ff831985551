#include "platform/render/TextureLibrary.h"

#include "platform/core/App.h"
#include "platform/render/Renderer.h"

TextureLibrary& TextureLibrary::Of(App& app) { return app.Service<TextureLibrary>(); }

TextureLibrary::~TextureLibrary() {
    // Pictures still painting finish before their painters go.
    for (auto& [name, picture] : ahead_)
        if (picture.valid()) picture.wait();
}

void TextureLibrary::Register(const std::string& name, Painter painter) {
    Register(name, SizedPainter([p = std::move(painter)](int) { return p(); }));
}

void TextureLibrary::Register(const std::string& name, SizedPainter painter) {
    if (!painters_.count(name)) painters_[name] = std::move(painter);
}

void TextureLibrary::PaintAhead(int screenHeight) {
    if (screenHeight > 0) screenHeight_ = screenHeight;
    for (const auto& [name, painter] : painters_) {
        if (uploaded_.count(name) || ahead_.count(name)) continue;
        ahead_[name] = std::async(std::launch::async, painter, screenHeight_);
    }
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
    Image picture;
    if (auto a = ahead_.find(name); a != ahead_.end()) {
        picture = a->second.get();
        ahead_.erase(a);
    } else {
        picture = p->second(screenHeight_);
    }
    TextureHandle h = renderer.AddTexture(picture, settings);
    uploaded_[name] = h;
    return h;
}

unsigned TextureLibrary::GlId(const std::string& name, Renderer& renderer) {
    TextureHandle h = Resolve(name, renderer);
    return h ? renderer.TextureGlId(h) : 0u;
}
