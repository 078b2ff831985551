#include "platform/render/Texture.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

Texture::~Texture() { Release(); }

Texture::Texture(Texture&& o) noexcept : id_(std::exchange(o.id_, 0)) {}

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

void Texture::Release() {
    if (id_) glDeleteTextures(1, &id_);
    id_ = 0;
}

bool Texture::Upload(const Image& image, const TextureSettings& s) {
    if (image.Empty()) {
        Log::Error("Texture upload refused: empty image");
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.Width() > maxSize || image.Height() > maxSize) {
        Log::Error("Texture upload refused: {}x{} exceeds the driver's limit of {}", image.Width(), image.Height(),
                   maxSize);
        return false;
    }
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, s.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Data());
    GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (s.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    if (s.anisotropy > 1.0f && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat maxAniso = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(s.anisotropy, maxAniso));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void Texture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}
