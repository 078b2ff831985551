#pragma once
// An RGBA8 image in GPU memory. Colour pictures are stored as sRGB so that sampling returns linear
// values for lighting; data textures (masks, normal-ish maps) opt out.
#include <epoxy/gl.h>

#include "platform/render/Image.h"

struct TextureSettings {
    bool mipmaps = true;
    bool trilinear = true;  // blend between mip levels (else the nearest level, half the reads)
    bool srgb = true;
    bool repeat = false;  // clamp to edge otherwise
    // Used when the driver offers anisotropic filtering; 1 disables it. Off by default: on llvmpipe
    // it costs more than the rest of a board pixel's shading.
    float anisotropy = 1.0f;
};

class Texture {
public:
    Texture() = default;
    Texture(const Image& image, const TextureSettings& settings) { Upload(image, settings); }
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    bool Upload(const Image& image, const TextureSettings& settings);
    void Bind(int unit) const;
    GLuint Id() const { return id_; }
    bool Empty() const { return id_ == 0; }

private:
    void Release();
    GLuint id_ = 0;
};
