#pragma once
// An off-screen multisampled colour + depth target for the 3D pass, resolved into the window's
// framebuffer so that the UI drawn afterwards lands on the same picture.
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
    bool Valid() const { return fbo_ != 0; }

private:
    void Release();
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};
