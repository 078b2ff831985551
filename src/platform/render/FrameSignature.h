#pragma once
// The parts of a RenderFrame that decide a pass's pixels, flattened into words so that "same as last
// frame" is one comparison. On a software renderer a board at rest redraws the same picture sixty
// times a second; comparing a few kilobytes is far cheaper than shading a million pixels again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/RenderFrame.h"

class FrameSignature {
public:
    void Clear() { words_.clear(); }
    void Add(std::uint32_t w) { words_.push_back(w); }
    void Add(float f) {
        std::uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        words_.push_back(w);
    }
    void Add(const Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Mat4& m) {
        for (const auto& col : m.m)
            for (float f : col) Add(f);
    }
    void Add(const Bounds& b) { Add(b.min), Add(b.max); }
    void Add(const DirectionalLight& l) {
        Add(l.direction), Add(l.color), Add(l.intensity), Add(l.ambientSky), Add(l.ambientGround);
        Add(static_cast<std::uint32_t>(l.shadows)), Add(l.shadowBounds);
    }
    void Add(const Material& m) {
        Add(m.baseColor), Add(m.texture.id), Add(m.roughness), Add(m.specular), Add(m.emissive), Add(m.alphaCutoff);
        Add(static_cast<std::uint32_t>(m.doubleSided));
    }

    // Replaces `previous` with this signature; true when they were equal.
    bool SameAs(FrameSignature& previous) const {
        bool same = previous.words_ == words_;
        if (!same) previous.words_ = words_;
        return same;
    }

private:
    std::vector<std::uint32_t> words_;
};
