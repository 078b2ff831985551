#include "platform/render/FxaaPass.h"

#include "platform/core/Math.h"

namespace {

// A single triangle covering the screen, positions made from the vertex id (no buffers).
constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// After Lottes' FXAA: estimate the edge direction from the luma of the four diagonal neighbours,
// then blend two or four samples along it. Flat areas leave after five reads.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColour;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(ivec2 p) { return Luma(texelFetch(uColour, clamp(p, ivec2(0), textureSize(uColour, 0) - 1), 0).rgb); }
void main() {
    // Unfiltered reads for the edge test: most pixels stop here, so these five must be cheap.
    ivec2 px = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(uColour, px, 0).rgb;
    float lM = Luma(m);
    float lNW = LumaAt(px + ivec2(-1, 1));
    float lNE = LumaAt(px + ivec2(1, 1));
    float lSW = LumaAt(px + ivec2(-1, -1));
    float lSE = LumaAt(px + ivec2(1, -1));
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    // Lottes' "quality" thresholds: wood grain and soft shadows stay below them, silhouettes do not.
    if (lMax - lMin < max(0.0625, lMax * 0.166)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uColour, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uColour, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uColour, vUv - dir * 0.5).rgb + texture(uColour, vUv + dir * 0.5).rgb);
    float lB = Luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

}  // namespace

FxaaPass::~FxaaPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool FxaaPass::Init() {
    if (!program_.Build("fxaa", kVertex, kFragment)) return false;
    program_.Use();
    program_.Set("uColour", 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void FxaaPass::Draw(const RenderTarget& source) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, source.Width(), source.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    program_.Set("uTexel", Vec2{1.0f / static_cast<float>(source.Width()), 1.0f / static_cast<float>(source.Height())});
    source.BindColourTexture(0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}
