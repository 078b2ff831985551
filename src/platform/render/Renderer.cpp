#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Frustum.h"
#include "platform/render/ShaderSources.h"

namespace {

constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;

// Material colours are authored in sRGB like every picture; lighting wants them linear. Squared, to
// match the lit shader's square-root encoding, so a white-lit colour comes back as it was given.
float ToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c * c;
}
Vec3 LinearRgb(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

Mat4 NormalMatrix(const Mat4& model) {
    Mat4 inv = model.InverseAffine();
    Mat4 t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) t.m[c][r] = inv.m[r][c];
    return t;
}

Vec3 CameraPosition(const RenderCamera& c) { return {c.world.m[3][0], c.world.m[3][1], c.world.m[3][2]}; }
Vec3 CameraForward(const RenderCamera& c) {
    return Vec3{c.world.m[2][0], c.world.m[2][1], c.world.m[2][2]}.Normalized();
}

bool IsEmpty(const Bounds& b) { return b.min == b.max; }

float Determinant3(const Mat4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

}  // namespace

bool Renderer::Init(const RendererSettings& settings) {
    settings_ = settings;
    const std::string litBody = ShaderSources::kLitFragmentBody;
    const std::string shadowBody = ShaderSources::kShadowFragmentBody;
    ready_ = lit_.Build("lit", ShaderSources::kLitVertex, ("#version 330 core\n" + litBody).c_str()) &&
             shadow_.Build("shadow", ShaderSources::kShadowVertex, ("#version 330 core\n" + shadowBody).c_str()) &&
             line_.Build("line", ShaderSources::kLineVertex, ShaderSources::kLineFragment);
    if (!ready_) {
        Log::Error("Renderer: shaders failed to build; nothing will be drawn");
        return false;
    }
    lit_.Use();
    lit_.Set("uTexture", kTextureUnit);
    lit_.Set("uShadowMap", kShadowUnit);
    glUseProgram(0);
    if (settings_.shadowMapSize > 0) shadowMap_.Create(settings_.shadowMapSize);
    fxaaReady_ = settings_.fxaa && fxaa_.Init();
    return true;
}

void Renderer::BuildCutoutsWhenWanted(const RenderFrame& frame) {
    if (cutoutsTried_) return;
    const bool wanted = std::any_of(frame.items.begin(), frame.items.end(), [&](const DrawItem& item) {
        return item.material.alphaCutoff > 0 && FindTexture(item.material.texture);
    });
    if (!wanted) return;
    cutoutsTried_ = true;
    const std::string litBody = ShaderSources::kLitFragmentBody;
    const std::string shadowBody = ShaderSources::kShadowFragmentBody;
    cutouts_ = litCutout_.Build("lit cut-out", ShaderSources::kLitVertex,
                                ("#version 330 core\n#define CUTOUT\n" + litBody).c_str()) &&
               shadowCutout_.Build("shadow cut-out", ShaderSources::kShadowVertex,
                                   ("#version 330 core\n#define CUTOUT\n" + shadowBody).c_str());
    if (!cutouts_) {
        Log::Error("Renderer: cut-out shaders failed to build; cut-out materials are drawn whole");
        return;
    }
    litCutout_.Use();
    litCutout_.Set("uTexture", kTextureUnit);
    litCutout_.Set("uShadowMap", kShadowUnit);
    shadowCutout_.Use();
    shadowCutout_.Set("uTexture", kTextureUnit);
    glUseProgram(0);
}

MeshHandle Renderer::AddMesh(const Mesh& mesh) {
    MeshEntry e;
    if (ready_ && !e.gpu.Upload(mesh)) return {};
    if (!ready_ && !mesh.Valid()) return {};
    e.bounds = mesh.LocalBounds();
    e.triangles = static_cast<std::int64_t>(mesh.TriangleCount());
    MeshHandle h{nextMeshId_++};
    meshes_.emplace(h.id, std::move(e));
    return h;
}

bool Renderer::UpdateMesh(MeshHandle handle, const Mesh& mesh) {
    auto it = meshes_.find(handle.id);
    if (it == meshes_.end()) {
        WarnStale("mesh", handle.id);
        return false;
    }
    ++meshGeneration_;
    if (ready_ && !it->second.gpu.Upload(mesh)) return false;
    it->second.bounds = mesh.LocalBounds();
    it->second.triangles = static_cast<std::int64_t>(mesh.TriangleCount());
    return true;
}

void Renderer::RemoveMesh(MeshHandle handle) {
    ++meshGeneration_;
    meshes_.erase(handle.id);
}

Bounds Renderer::MeshBounds(MeshHandle handle) const {
    auto it = meshes_.find(handle.id);
    return it == meshes_.end() ? Bounds{} : it->second.bounds;
}

TextureHandle Renderer::AddTexture(const Image& image, const TextureSettings& settings) {
    if (!ready_) return {};
    Texture t;
    if (!t.Upload(image, settings)) return {};
    TextureHandle h{nextTextureId_++};
    textures_.emplace(h.id, std::move(t));
    return h;
}

void Renderer::RemoveTexture(TextureHandle handle) {
    ++meshGeneration_;
    textures_.erase(handle.id);
}

const Texture* Renderer::FindTexture(TextureHandle h) const {
    if (!h) return nullptr;
    auto it = textures_.find(h.id);
    return it == textures_.end() ? nullptr : &it->second;
}

void Renderer::WarnStale(const char* what, std::uint32_t id) {
    if (std::find(warnedStale_.begin(), warnedStale_.end(), id) != warnedStale_.end()) return;
    warnedStale_.push_back(id);
    Log::Warn("Renderer: {} handle {} is unknown or removed; the item is skipped", what, id);
}

bool Renderer::DrawFrame(const RenderFrame& frame, int width, int height, bool overlaySame,
                         const FrameDamage::Rect* overlayChange) {
    keepOverlaid_ = overlayClipped_ = false;
    if (!ready_ || width <= 0 || height <= 0) {
        stats_ = {};
        return true;
    }
    bool msaa = settings_.msaaSamples > 0 && !msaaRefused_;
    if (msaa && !target_.Ensure(width, height, settings_.msaaSamples)) msaaRefused_ = true, msaa = false;
    bool fxaa = !msaa && fxaaReady_ && !targetRefused_;
    if (fxaa && !target_.Ensure(width, height, 0)) targetRefused_ = true, fxaa = false;
    if (!overlaySame) overlayStillBefore_ = overlayStill_;
    overlayStill_ = overlaySame ? overlayStill_ + 1 : 0;

    // A frame like the last one: the first repeat keeps the finished picture in the target's own
    // colour texture, later ones only copy it back. A board moving every frame pays nothing for this;
    // a board at rest costs one copy a frame.
    SignScene(frame, width, height, sig_);
    const bool repeat = sig_.SameAs(sceneSig_);
    if (!repeat) pictureFresh_ = overlaidFresh_ = false;
    // An overlay that changed in a small part (a countdown's digits) over the picture kept with it:
    // that part alone gets the scene back, and the picture with the new overlay is kept at once.
    if (fxaa && repeat && sceneDrawn_ && overlaidFresh_ && !overlaySame && overlayChange &&
        overlayChange->Area() * kOverlayPartShare < static_cast<long long>(width) * height) {
        RedrawUnderOverlay(frame, width, height, *overlayChange);
        overlayClipped_ = keepOverlaid_ = true;
        overlayClip_ = *overlayChange;
        return true;
    }
    // The picture kept with an overlay that has since changed has lost the scene's own: draw it again.
    if (overlaidFresh_ && !overlaySame) overlaidFresh_ = sceneDrawn_ = false;
    if ((msaa || fxaa) && repeat && sceneDrawn_) {
        if (overlaidFresh_) {
            target_.ResolveToDefault();
            return false;
        }
        if (msaa || pictureFresh_) {
            target_.ResolveToDefault();
        } else {
            fxaa_.Draw(target_);
            target_.CopyFromDefault();
            pictureFresh_ = true;
            rawScene_ = false;
        }
        // Only a colour texture can take the window's picture back.
        const bool rare = overlayStillBefore_ >= kOverlayRareFrames;
        keepOverlaid_ = fxaa && overlayStill_ >= (rare ? kOverlaySettledFrames : kOverlayStillFrames);
        glBindVertexArray(0);
        glUseProgram(0);
        return true;
    }

    Mat4 viewProj;
    LightSpace light;
    bool shadows = false;
    PrepareScene(frame, width, height, viewProj, light, shadows);

    // Over the last frame's scene, kept off-screen, only what changed is shaded again.
    const bool offScreen = msaa || fxaa;
    SignStage(frame, width, height, light, sig_);
    const bool sameStage = sig_.SameAs(stageSig_);
    FrameDamage::Rect part{0, 0, width, height};
    if (offScreen && rawScene_ && sameStage) part = ChangedArea(frame, viewProj, light, shadows, width, height);
    const bool partial = part.Area() < static_cast<long long>(width) * height;
    if (offScreen) {
        target_.Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        WarnWithoutWindowDepth();
    }
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x, part.y, part.width, part.height);
    }
    if (part.Area() > 0) {
        LitPass(frame, viewProj, light, shadows);
        LinePass(frame, viewProj);
    }
    glDisable(GL_SCISSOR_TEST);
    stats_.shadedShare = static_cast<float>(part.Area()) / (static_cast<float>(width) * static_cast<float>(height));
    if (msaa || (fxaa && !settings_.fxaaWhileCameraMoves && sceneDrawn_ && CameraMoved(frame)))
        target_.ResolveToDefault();
    else if (fxaa) fxaa_.Draw(target_);
    sceneDrawn_ = rawScene_ = offScreen;
    if (offScreen) lastFrame_ = frame;
    glBindVertexArray(0);
    glUseProgram(0);
    return true;
}

void Renderer::WarnWithoutWindowDepth() {
    if (windowDepthChecked_) return;
    windowDepthChecked_ = true;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    if (bits == 0)
        Log::Warn("Renderer: drawing straight into a window without a depth buffer; nearer surfaces may not hide "
                  "farther ones");
}

void Renderer::PrepareScene(const RenderFrame& frame, int width, int height, Mat4& viewProj, LightSpace& light,
                            bool& shadows) {
    stats_ = {};
    const RenderCamera& cam = frame.camera;
    float aspect = cam.aspect > 0 ? cam.aspect : static_cast<float>(width) / static_cast<float>(height);
    float nearClip = cam.nearClip, farClip = cam.farClip;
    FitDepthRange(frame, nearClip, farClip);
    viewProj = CameraMath::ViewProjection(cam.world, cam.fieldOfView, aspect, nearClip, farClip);
    CollectVisible(frame, viewProj);
    BuildCutoutsWhenWanted(frame);

    shadows = frame.light.shadows && shadowMap_.Valid();
    if (shadows) {
        light = FitLight(frame);
        SignShadows(frame, sig_);
        // The map depends on the casters and the light only: pieces at rest under a moving camera
        // or a pulsing aiming line keep the map of the frame before.
        if (!sig_.SameAs(shadowSig_) || !shadowFresh_) ShadowPass(frame, light);
        shadowFresh_ = true;
    }
}

void Renderer::RedrawUnderOverlay(const RenderFrame& frame, int width, int height, FrameDamage::Rect part) {
    // FXAA reads the raw scene a few pixels round each pixel it writes: shade that much more.
    const int m = FxaaPass::kReach;
    const int x0 = std::max(0, part.x - m), y0 = std::max(0, part.y - m);
    const int x1 = std::min(width, part.x + part.width + m), y1 = std::min(height, part.y + part.height + m);
    target_.ResolveToDefault();
    Mat4 viewProj;
    LightSpace light;
    bool shadows = false;
    PrepareScene(frame, width, height, viewProj, light, shadows);
    target_.Bind();
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    LitPass(frame, viewProj, light, shadows);
    LinePass(frame, viewProj);
    glScissor(part.x, part.y, part.width, part.height);
    fxaa_.Draw(target_);
    glDisable(GL_SCISSOR_TEST);
    stats_.shadedShare = static_cast<float>((x1 - x0) * (y1 - y0)) / (static_cast<float>(width) * static_cast<float>(height));
    // The target now holds the raw scene around `part` in the old picture: FinishFrame replaces it.
    pictureFresh_ = rawScene_ = false;
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::FinishFrame() {
    if (!keepOverlaid_) return;
    keepOverlaid_ = false;
    target_.CopyFromDefault();
    pictureFresh_ = rawScene_ = false;
    overlaidFresh_ = true;
}

bool Renderer::CameraMoved(const RenderFrame& frame) const {
    const RenderCamera &now = frame.camera, &was = lastFrame_.camera;
    return std::memcmp(&now.world, &was.world, sizeof now.world) != 0 || now.fieldOfView != was.fieldOfView ||
           now.nearClip != was.nearClip || now.farClip != was.farClip || now.aspect != was.aspect;
}

void Renderer::SignView(const RenderFrame& frame, int width, int height, FrameSignature& sig) const {
    sig.Clear();
    sig.Add(static_cast<std::uint32_t>(width));
    sig.Add(static_cast<std::uint32_t>(height));
    sig.Add(meshGeneration_);
    const RenderCamera& c = frame.camera;
    sig.Add(c.world), sig.Add(c.fieldOfView), sig.Add(c.nearClip), sig.Add(c.farClip), sig.Add(c.aspect);
    sig.Add(frame.light);
    sig.Add(frame.clearColor);
}

void Renderer::SignStage(const RenderFrame& frame, int width, int height, const LightSpace& light,
                         FrameSignature& sig) const {
    SignView(frame, width, height, sig);
    // The shadow map's fit moves every shadow when a caster leaves the box it had.
    sig.Add(light.viewProj), sig.Add(light.texelWorld), sig.Add(light.widthWorld);
    sig.Add(static_cast<std::uint32_t>(frame.items.size()));
    for (const DrawItem& item : frame.items) sig.Add(item.mesh.id);
    sig.Add(static_cast<std::uint32_t>(frame.lines.size()));
}

namespace {

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

bool SameLook(const DrawItem& a, const DrawItem& b) {
    const Material &m = a.material, &n = b.material;
    return SameBits(&a.model, &b.model, sizeof a.model) && a.castsShadow == b.castsShadow &&
           SameBits(&m.baseColor, &n.baseColor, sizeof m.baseColor) && m.texture.id == n.texture.id &&
           m.roughness == n.roughness && m.specular == n.specular &&
           SameBits(&m.emissive, &n.emissive, sizeof m.emissive) && m.alphaCutoff == n.alphaCutoff &&
           m.doubleSided == n.doubleSided;
}

bool SameLine(const LineStrip& a, const LineStrip& b) {
    return a.points.size() == b.points.size() &&
           (a.points.empty() || SameBits(a.points.data(), b.points.data(), a.points.size() * sizeof(Vec3))) &&
           SameBits(&a.color, &b.color, sizeof a.color) && a.width == b.width;
}

Bounds LineBounds(const LineStrip& line) {
    Bounds b{line.points.front(), line.points.front()};
    for (const Vec3& p : line.points) b = CameraMath::Encapsulate(b, Bounds{p, p});
    const Vec3 pad{line.width, line.width, line.width};
    return {b.min - pad, b.max + pad};
}

}  // namespace

FrameDamage::Rect Renderer::ChangedArea(const RenderFrame& frame, const Mat4& viewProj, const LightSpace& light,
                                        bool shadows, int width, int height) const {
    const RenderFrame& last = lastFrame_;
    float floorY = 1e30f;
    for (const DrawItem& item : frame.items) {
        auto it = meshes_.find(item.mesh.id);
        if (it != meshes_.end()) floorY = std::min(floorY, CameraMath::TransformBounds(it->second.bounds, item.model).min.y);
    }
    // The filter's reach and the normal offset, with room to spare: a shadow's soft edge is never cut.
    const float blur = 2.0f * (settings_.shadowSoftness + 2.0f * light.texelWorld);
    FrameDamage damage(viewProj, width, height, frame.light.direction, floorY, blur);
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem &now = frame.items[i], &was = last.items[i];
        if (SameLook(now, was)) continue;
        auto it = meshes_.find(now.mesh.id);
        if (it == meshes_.end()) continue;
        damage.Add(CameraMath::TransformBounds(it->second.bounds, was.model), shadows && was.castsShadow);
        damage.Add(CameraMath::TransformBounds(it->second.bounds, now.model), shadows && now.castsShadow);
    }
    for (std::size_t i = 0; i < frame.lines.size(); ++i) {
        const LineStrip &now = frame.lines[i], &was = last.lines[i];
        if (SameLine(now, was)) continue;
        if (!was.points.empty()) damage.Add(LineBounds(was), false);
        if (!now.points.empty()) damage.Add(LineBounds(now), false);
    }
    return damage.Area();
}

void Renderer::SignShadows(const RenderFrame& frame, FrameSignature& sig) const {
    sig.Clear();
    sig.Add(meshGeneration_);
    sig.Add(frame.light.direction);
    sig.Add(frame.light.shadowBounds);
    for (const DrawItem& item : frame.items) {
        if (!item.castsShadow) continue;
        sig.Add(item.mesh.id);
        sig.Add(item.model);
        sig.Add(item.material.alphaCutoff > 0 ? item.material.texture.id : 0u);
        sig.Add(item.material.alphaCutoff);
    }
}

void Renderer::SignScene(const RenderFrame& frame, int width, int height, FrameSignature& sig) const {
    SignView(frame, width, height, sig);
    for (const DrawItem& item : frame.items) {
        sig.Add(item.mesh.id);
        sig.Add(item.model);
        sig.Add(item.material);
        sig.Add(static_cast<std::uint32_t>(item.castsShadow));
    }
    for (const LineStrip& line : frame.lines) {
        sig.Add(static_cast<std::uint32_t>(line.points.size()));
        for (const Vec3& p : line.points) sig.Add(p);
        sig.Add(line.color);
        sig.Add(line.width);
    }
}

void Renderer::FitDepthRange(const RenderFrame& frame, float& nearClip, float& farClip) const {
    const Vec3 eye = CameraPosition(frame.camera), forward = CameraForward(frame.camera);
    const Vec3 reachOf{std::fabs(forward.x), std::fabs(forward.y), std::fabs(forward.z)};
    float lo = 1e30f, hi = -1e30f;
    auto take = [&](const Bounds& b) {
        const float centre = Dot(b.Center() - eye, forward), reach = Dot(reachOf, b.Extents());
        lo = std::min(lo, centre - reach), hi = std::max(hi, centre + reach);
    };
    for (const DrawItem& item : frame.items) {
        auto it = meshes_.find(item.mesh.id);
        if (it != meshes_.end()) take(CameraMath::TransformBounds(it->second.bounds, item.model));
    }
    for (const LineStrip& line : frame.lines)
        if (!line.points.empty()) take(LineBounds(line));
    // A tenth to spare each way; a box reaching the camera's own near plane keeps it.
    const float fittedNear = std::max(nearClip, lo * 0.9f), fittedFar = std::min(farClip, hi * 1.1f);
    if (fittedNear < fittedFar) nearClip = fittedNear, farClip = fittedFar;
}

void Renderer::CollectVisible(const RenderFrame& frame, const Mat4& viewProj) {
    opaque_.clear();
    blended_.clear();
    Frustum frustum = Frustum::FromViewProjection(viewProj);
    Vec3 eye = CameraPosition(frame.camera), forward = CameraForward(frame.camera);
    for (const DrawItem& item : frame.items) {
        auto it = meshes_.find(item.mesh.id);
        if (it == meshes_.end()) {
            WarnStale("mesh", item.mesh.id);
            continue;
        }
        Bounds world = CameraMath::TransformBounds(it->second.bounds, item.model);
        if (!frustum.Intersects(world)) {
            ++stats_.itemsCulled;
            continue;
        }
        // Opaque items sort by their farthest point: the small pieces on a board come before it
        // and a table the size of the room comes last, whatever their centres say.
        Vec3 e = world.Extents();
        float centre = Dot(world.Center() - eye, forward);
        float farthest = centre + std::fabs(forward.x) * e.x + std::fabs(forward.y) * e.y + std::fabs(forward.z) * e.z;
        bool blended = item.material.baseColor.a < 1.0f;
        Visible v{&item, &it->second, blended ? centre : farthest};
        (blended ? blended_ : opaque_).push_back(v);
    }
    // Opaque near to far so the depth test rejects hidden fragments before they are shaded;
    // blended far to near so they compose correctly.
    std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) { return a.depth < b.depth; });
    std::sort(blended_.begin(), blended_.end(), [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
}

Renderer::LightSpace Renderer::FitLight(const RenderFrame& frame) const {
    // By default the map covers the casters only: seen along the light, a caster's shadow lies
    // within its own outline, so receivers outside it are lit anyway and every texel is spent where
    // shadows can fall. The depth range is stretched beyond the casters to reach the receivers.
    Bounds region = frame.light.shadowBounds;
    if (IsEmpty(region)) {
        bool first = true;
        for (const DrawItem& item : frame.items) {
            if (!item.castsShadow) continue;
            auto it = meshes_.find(item.mesh.id);
            if (it == meshes_.end()) continue;
            Bounds b = CameraMath::TransformBounds(it->second.bounds, item.model);
            region = first ? b : CameraMath::Encapsulate(region, b);
            first = false;
        }
    }
    Vec3 dir = frame.light.direction.Normalized();
    if (dir.SqrLength() < 0.5f) dir = {0, -1, 0};
    Vec3 centre = region.Center();
    float radius = std::max(region.Extents().Length(), 0.01f);
    Mat4 view = CameraMath::LookAtGl(centre - dir * (radius * 2.0f), centre, Vec3::Up());
    // Tight box of the region's corners in light space: every texel lands on the region.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1) ? region.max.x : region.min.x, (i & 2) ? region.max.y : region.min.y,
                    (i & 4) ? region.max.z : region.min.z};
        Vec3 p = view.TransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float margin = 0.01f;
    Mat4 proj = CameraMath::Orthographic(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin,
                                         -hi.z - margin, -lo.z + margin + radius);
    LightSpace ls;
    ls.viewProj = proj * view;
    ls.widthWorld = std::max(hi.x - lo.x, hi.y - lo.y) + 2 * margin;
    ls.texelWorld = ls.widthWorld / static_cast<float>(shadowMap_.Size());
    return ls;
}

void Renderer::ShadowPass(const RenderFrame& frame, const LightSpace& light) {
    shadowMap_.BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Open shells (pockets, notched frame) must cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (ShaderProgram* p : {&shadow_, &shadowCutout_}) {
        if (p == &shadowCutout_ && !cutouts_) continue;
        p->Use();
        p->Set("uLightViewProj", light.viewProj);
    }
    ShaderProgram* current = nullptr;
    for (const DrawItem& item : frame.items) {
        if (!item.castsShadow) continue;
        auto it = meshes_.find(item.mesh.id);
        if (it == meshes_.end()) continue;
        const Texture* tex = item.material.alphaCutoff > 0 && cutouts_ ? FindTexture(item.material.texture) : nullptr;
        ShaderProgram* p = tex ? &shadowCutout_ : &shadow_;
        if (p != current) {
            p->Use();
            current = p;
        }
        p->Set("uModel", item.model);
        if (tex) {
            p->Set("uAlphaCutoff", item.material.alphaCutoff);
            tex->Bind(kTextureUnit);
        }
        it->second.gpu.Draw();
        ++stats_.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::LitPass(const RenderFrame& frame, const Mat4& viewProj, const LightSpace& light, bool shadows) {
    const Color& cc = frame.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    // The view mirrors z (see CameraMath), so outward faces arrive clockwise on screen.
    glFrontFace(GL_CW);

    SetFrameUniforms(lit_, frame, viewProj, light, shadows);
    if (cutouts_) SetFrameUniforms(litCutout_, frame, viewProj, light, shadows);
    if (shadows) shadowMap_.BindForSampling(kShadowUnit);
    current_ = nullptr;

    for (const Visible& v : opaque_) DrawLit(v);
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Visible& v : blended_) DrawLit(v);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
}

void Renderer::SetFrameUniforms(ShaderProgram& p, const RenderFrame& frame, const Mat4& viewProj,
                                const LightSpace& light, bool shadows) {
    const DirectionalLight& l = frame.light;
    Vec3 toLight = -l.direction.Normalized();
    if (toLight.SqrLength() < 0.5f) toLight = {0, 1, 0};
    p.Use();
    p.Set("uViewProj", viewProj);
    p.Set("uLightViewProj", light.viewProj);
    p.Set("uNormalOffset", light.texelWorld * 1.5f);
    p.Set("uLightDir", toLight);
    p.Set("uLightColor", LinearRgb(l.color) * l.intensity);
    p.Set("uAmbientSky", LinearRgb(l.ambientSky));
    p.Set("uAmbientGround", LinearRgb(l.ambientGround));
    p.Set("uCameraPos", CameraPosition(frame.camera));
    p.Set("uShadows", shadows ? 1 : 0);
    p.Set("uShadowRadius", settings_.shadowSoftness / std::max(light.widthWorld, 1e-6f));
}

void Renderer::DrawLit(const Visible& v) {
    const Material& m = v.item->material;
    const Texture* tex = FindTexture(m.texture);
    if (m.texture && !tex) WarnStale("texture", m.texture.id);
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // A mirroring model matrix turns outward faces inward; flip the winding back for it.
    glFrontFace(Determinant3(v.item->model) < 0 ? GL_CCW : GL_CW);
    ShaderProgram& p = (m.alphaCutoff > 0 && tex && cutouts_) ? litCutout_ : lit_;
    if (current_ != &p) {
        p.Use();
        current_ = &p;
    }
    p.Set("uModel", v.item->model);
    p.Set3x3("uNormalMatrix", NormalMatrix(v.item->model));
    Vec3 base = LinearRgb(m.baseColor);
    p.Set("uBaseColor", Color{base.x, base.y, base.z, m.baseColor.a});
    p.Set("uHasTexture", tex ? 1 : 0);
    if (tex) tex->Bind(kTextureUnit);
    p.Set("uAlphaCutoff", m.alphaCutoff);
    float shininess = std::exp2(11.0f * (1.0f - std::clamp(m.roughness, 0.0f, 1.0f)) + 1.0f);
    p.Set("uRoughness", m.roughness);
    p.Set("uSpecular", m.specular);
    p.Set("uShininess", shininess);
    // Normalised Blinn-Phong: (n + 8) / (8 pi) keeps a tight highlight as bright in total as a broad one.
    p.Set("uSpecularScale", m.specular * (shininess + 8.0f) / (8.0f * kPi));
    p.Set("uEmissive", LinearRgb(m.emissive));
    v.mesh->gpu.Draw();
    ++stats_.itemsDrawn;
    stats_.triangles += v.mesh->triangles;
}

void Renderer::LinePass(const RenderFrame& frame, const Mat4& viewProj) {
    lineVertices_.clear();
    Vec3 eye = CameraPosition(frame.camera);
    for (const LineStrip& s : frame.lines) LineBatch::AppendRibbon(s, eye, lineVertices_);
    if (lineVertices_.empty()) return;
    line_.Use();
    line_.Set("uViewProj", viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Pulled towards the eye so a line lying on the board does not flicker against it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    lines_.Draw(lineVertices_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}
