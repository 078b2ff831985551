#pragma once
// Depth texture rendered from the directional light, read back with hardware comparison.
#include <epoxy/gl.h>

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Create(int size);
    // Binds the map as the draw target with its viewport and clears it.
    void BeginPass() const;
    void BindForSampling(int unit) const;
    int Size() const { return size_; }
    bool Valid() const { return fbo_ != 0; }

private:
    void Release();
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
};
