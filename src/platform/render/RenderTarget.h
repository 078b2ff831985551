#pragma once
// An off-screen colour + depth target for the 3D pass. Multisampled, it is resolved into the
// window's framebuffer; single-sampled, its colour is a texture that a post pass (FXAA) reads while
// writing the window. Either way the UI drawn afterwards lands on the same picture.
#include <epoxy/gl.h>

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates storage when size or sample count changed; false if the driver refuses.
    bool Ensure(int width, int height, int samples);
    void Bind() const;
    // Copies the resolved picture into framebuffer 0.
    void ResolveToDefault() const;
    // Copies framebuffer 0's colour into a single-sampled target's colour texture, so a finished
    // picture can be shown again with ResolveToDefault.
    void CopyFromDefault() const;
    // The colour texture of a single-sampled target (0 when multisampled).
    void BindColourTexture(int unit) const;
    bool Valid() const { return fbo_ != 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, colour_ = 0, colourTexture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};
