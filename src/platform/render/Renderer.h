#pragma once
// A small forward renderer: draws one RenderFrame (camera, one directional light with ambient,
// lit meshes, line ribbons) into the current OpenGL context's default framebuffer. It owns the GPU
// copies of meshes and textures and hands out handles to them; the scene's components keep the
// handles and describe each frame as plain data.
//
// Passes: a shadow map from the light (soft, four bilinear PCF taps), the lit pass and the line
// ribbons into an off-screen target, then a multisample resolve or an FXAA pass into the window
// (or everything straight into the window when neither is on). The shadow map is redrawn only when
// a caster or the light changed; with an off-screen target, a frame equal to the last one is copied
// from the picture kept from it instead of being drawn again. The UI is drawn by its own layer
// after DrawFrame, on the same framebuffer; when it has stood still for a while too, the picture
// kept is the one with the UI over it, so a board and UI at rest cost one copy a frame; when that UI
// then changes in a small part (a countdown ticking), only that part of the scene is shaded and
// smoothed again under it and the UI drawn there alone. When only
// some items moved or changed their look since the last frame (pieces rolling, the hand coming in),
// the off-screen scene is shaded again only where they were and are (see FrameDamage).
#include <memory>
#include <unordered_map>

#include "platform/render/FrameDamage.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/FxaaPass.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/LineBatch.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Texture.h"

// Anti-aliasing: multisampling when msaaSamples > 0 (and the driver agrees), else FXAA when asked,
// else none. The defaults are what holds 60 frames a second on llvmpipe at 1280x720.
struct RendererSettings {
    int msaaSamples = 0;
    bool fxaa = true;
    // FXAA on frames whose camera moved since the last (a zoom, a turn to the next seat). Off, such
    // frames are copied to the window as drawn: every pixel of them is shaded anyway, FXAA would add
    // a third to that on llvmpipe, and stair-steps on edges sweeping past for a second do not show
    // the way they do at rest. Frames at rest and frames where only bodies move keep it.
    bool fxaaWhileCameraMoves = false;
    int shadowMapSize = 1024;  // 0 disables shadows
    float shadowSoftness = 0.0018f;  // radius of the shadow filter, world units
};

// Holds GPU objects: destroy it while its OpenGL context is still alive (before the Window).
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 context. False (with a log line) when the shaders fail.
    bool Init(const RendererSettings& settings = {});
    bool Ready() const { return ready_; }

    MeshHandle AddMesh(const Mesh& mesh);
    bool UpdateMesh(MeshHandle handle, const Mesh& mesh);
    void RemoveMesh(MeshHandle handle);
    // Local bounds of a mesh the renderer holds; a zero box for an unknown handle.
    Bounds MeshBounds(MeshHandle handle) const;

    TextureHandle AddTexture(const Image& image, const TextureSettings& settings = {});
    void RemoveTexture(TextureHandle handle);
    // The GL name of a texture the renderer holds (0 for an unknown handle), for the UI layer.
    unsigned TextureGlId(TextureHandle handle) const {
        const Texture* t = FindTexture(handle);
        return t ? t->Id() : 0u;
    }

    // Draws into framebuffer 0 at the given drawable size (pixels). `overlaySame` says that what the
    // caller draws over the frame afterwards is the same as over the last one. False when the
    // picture put on screen already holds that overlay: the caller then draws nothing over it.
    // `overlayChange`, when the overlay did change: the window rectangle outside of which it draws
    // as over the last frame. With the picture kept with the old overlay, only that rectangle of the
    // scene is shaded again and OverlayClip asks the caller to draw the overlay only there.
    bool DrawFrame(const RenderFrame& frame, int width, int height, bool overlaySame = false,
                   const FrameDamage::Rect* overlayChange = nullptr);
    // Where the overlay must be drawn after the last DrawFrame; null for everywhere.
    const FrameDamage::Rect* OverlayClip() const { return overlayClipped_ ? &overlayClip_ : nullptr; }
    // After the overlay is drawn: keeps the finished picture when DrawFrame found it worth it.
    void FinishFrame();
    // Frames the overlay must stand still before the picture with it is kept. Keeping it gives up
    // the scene's own picture, so an overlay that changes every few frames (a caption typing
    // itself) would cost a full redraw at each change.
    static constexpr int kOverlayStillFrames = 8;
    // An overlay whose last change came after this many still frames changes rarely (a countdown
    // ticking once a second): its picture is kept after kOverlaySettledFrames.
    static constexpr int kOverlayRareFrames = 30;
    static constexpr int kOverlaySettledFrames = 2;
    // An overlay change is shaded under in part when it covers less than this share of the window.
    static constexpr int kOverlayPartShare = 4;  // a quarter
    const RenderStats& LastStats() const { return stats_; }
    const RendererSettings& Settings() const { return settings_; }

private:
    struct MeshEntry {
        GpuMesh gpu;
        Bounds bounds;
        std::int64_t triangles = 0;
    };
    struct Visible {
        const DrawItem* item;
        const MeshEntry* mesh;
        float depth;  // along the view, for sorting
    };
    struct LightSpace {
        Mat4 viewProj;
        float texelWorld = 0;  // world size of one shadow texel
        float widthWorld = 1;
    };

    // Builds the cut-out programs the first time a frame has a cut-out material.
    void BuildCutoutsWhenWanted(const RenderFrame& frame);
    // Draws the camera's near and far planes in to the depth the frame's items and lines span, so
    // the target's sixteen bits of depth are spent where there is something to draw.
    void FitDepthRange(const RenderFrame& frame, float& nearClip, float& farClip) const;
    void CollectVisible(const RenderFrame& frame, const Mat4& viewProj);
    LightSpace FitLight(const RenderFrame& frame) const;
    void ShadowPass(const RenderFrame& frame, const LightSpace& light);
    void LitPass(const RenderFrame& frame, const Mat4& viewProj, const LightSpace& light, bool shadows);
    void DrawLit(const Visible& v);
    void SetFrameUniforms(ShaderProgram& p, const RenderFrame& frame, const Mat4& viewProj, const LightSpace& light,
                          bool shadows);
    void LinePass(const RenderFrame& frame, const Mat4& viewProj);
    const Texture* FindTexture(TextureHandle h) const;
    // Once: a log line when the window drawn straight into has no depth buffer to test against.
    void WarnWithoutWindowDepth();
    void WarnStale(const char* what, std::uint32_t id);
    void SignShadows(const RenderFrame& frame, FrameSignature& sig) const;
    // Starts `sig` with the window, the meshes' generation, the camera, the light and the clear colour.
    void SignView(const RenderFrame& frame, int width, int height, FrameSignature& sig) const;
    void SignScene(const RenderFrame& frame, int width, int height, FrameSignature& sig) const;
    // What must stay for a frame to be drawn over the last one in part: window, camera, light, the
    // list of meshes. Items' places and looks and the lines may change.
    void SignStage(const RenderFrame& frame, int width, int height, const LightSpace& light,
                   FrameSignature& sig) const;
    // Puts the scene's finished picture back in `part` of the window over the picture kept with the
    // old overlay, shading the scene again only around it.
    void RedrawUnderOverlay(const RenderFrame& frame, int width, int height, FrameDamage::Rect part);
    // The view, visible items and shadow map of `frame`, ready for the lit pass.
    void PrepareScene(const RenderFrame& frame, int width, int height, Mat4& viewProj, LightSpace& light,
                      bool& shadows);
    // The frame's camera is not lastFrame_'s.
    bool CameraMoved(const RenderFrame& frame) const;
    // Where the frame differs from lastFrame_, which has the same stage.
    FrameDamage::Rect ChangedArea(const RenderFrame& frame, const Mat4& viewProj, const LightSpace& light,
                                  bool shadows, int width, int height) const;

    RendererSettings settings_;
    bool ready_ = false;
    ShaderProgram lit_, litCutout_, shadow_, shadowCutout_, line_;
    ShaderProgram* current_ = nullptr;  // the lit variant whose frame uniforms are set
    // Nothing in a match is cut out: those programs are built only when a material first needs them.
    bool cutoutsTried_ = false, cutouts_ = false;
    ShadowMap shadowMap_;
    RenderTarget target_;
    FxaaPass fxaa_;
    bool msaaRefused_ = false, fxaaReady_ = false, targetRefused_ = false, windowDepthChecked_ = false;
    LineBatch lines_;
    std::vector<LineVertex> lineVertices_;
    std::unordered_map<std::uint32_t, MeshEntry> meshes_;
    std::unordered_map<std::uint32_t, Texture> textures_;
    std::uint32_t nextMeshId_ = 1, nextTextureId_ = 1;
    std::vector<Visible> opaque_, blended_;
    std::vector<std::uint32_t> warnedStale_;
    RenderStats stats_;
    // Bumped whenever a mesh's vertices change or a texture goes, so a signature sees new content under an old handle.
    std::uint32_t meshGeneration_ = 0;
    FrameSignature sig_, shadowSig_, sceneSig_, stageSig_;
    RenderFrame lastFrame_;  // the frame target_'s scene was drawn for
    bool shadowFresh_ = false;  // the map holds what shadowSig_ describes
    bool pictureFresh_ = false;  // target_'s colour is the finished picture of what sceneSig_ describes
    bool sceneDrawn_ = false;  // target_ holds the last frame's scene before its resolve or FXAA
    bool rawScene_ = false;  // target_ holds lastFrame_'s scene before its resolve or FXAA
    bool overlaidFresh_ = false;  // target_'s colour is the finished picture with the overlay over it
    bool keepOverlaid_ = false;  // FinishFrame keeps the window's picture
    bool overlayClipped_ = false;
    FrameDamage::Rect overlayClip_;
    int overlayStill_ = 0;  // frames the overlay has been the same
    int overlayStillBefore_ = 0;  // how long it had been the same before its last change
};
