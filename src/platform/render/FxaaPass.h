#pragma once
// Fast approximate anti-aliasing: one full-screen pass that softens high-contrast stair steps
// along their edge direction. Used instead of multisampling on software renderers, where four
// samples per pixel cost more than the whole lit pass.
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"

class FxaaPass {
public:
    FxaaPass() = default;
    ~FxaaPass();
    FxaaPass(const FxaaPass&) = delete;
    FxaaPass& operator=(const FxaaPass&) = delete;

    bool Init();
    // How far from the pixel it writes, in pixels, the pass reads its source.
    static constexpr int kReach = 8;
    // Reads `source`'s colour texture and writes the smoothed picture into framebuffer 0.
    void Draw(const RenderTarget& source);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};
