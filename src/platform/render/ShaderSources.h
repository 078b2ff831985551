#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace ShaderSources {

// Lit surfaces: Lambert diffuse, normalised Blinn-Phong highlight, hemisphere ambient and a
// soft shadow from the directional light. Colours are linear inside, gamma-encoded on output
// (the colour target is plain RGBA8).
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    // Sampling the shadow a little off the surface along its normal removes acne without a
    // depth bias large enough to detach shadows from the pieces' feet.
    vLightClip = uLightViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Preceded by "#version 330 core" and, for materials with an alpha cutoff, "#define CUTOUT". The
// cut-out variant is separate because a shader that may discard turns off llvmpipe's early depth
// test, which the opaque board and pieces depend on.
inline constexpr const char* kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
uniform vec4 uBaseColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
uniform float uRoughness;
uniform float uSpecular;
uniform float uShininess;  // Blinn-Phong exponent, from the roughness
uniform float uSpecularScale;  // uSpecular times the exponent's energy normalisation
uniform vec3 uEmissive;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowRadius;
out vec4 fragColor;

float Shadow() {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four bilinear comparisons on a rotated square: each blends 2x2 texels, so sixteen depths
    // shape a penumbra a few texels wide for the price that llvmpipe can afford per pixel.
    vec2 a = vec2(0.7, 0.25) * uShadowRadius, b = vec2(-0.25, 0.7) * uShadowRadius;
    float lit = texture(uShadowMap, vec3(p.xy + a, p.z)) + texture(uShadowMap, vec3(p.xy - a, p.z)) +
                texture(uShadowMap, vec3(p.xy + b, p.z)) + texture(uShadowMap, vec3(p.xy - b, p.z));
    return lit * 0.25;
}

void main() {
    vec4 base = uBaseColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
#ifdef CUTOUT
    if (base.a < uAlphaCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uLightDir + v);
    float ndl = max(dot(n, uLightDir), 0.0);
    float f = 1.0 - max(dot(h, v), 0.0);
    float f2 = f * f;
    float fresnel = 0.04 + 0.96 * f2 * f2 * f;
    // exp(s (x - 1)) stands in for x^s: the same lobe near the highlight, one exp2 instead of a pow.
    float lobe = exp2((max(dot(n, h), 0.0) - 1.0) * uShininess * 1.4427);
    float spec = uSpecularScale * fresnel * lobe;
    float shadow = (uShadows != 0 && ndl > 0.0) ? Shadow() : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // The sky seen in the surface at grazing angles: gives dark lacquered pieces their sheen.
    float g = 1.0 - max(dot(n, v), 0.0);
    float g2 = g * g;
    vec3 sheen = ambient * (uSpecular * (0.04 + 0.96 * g2 * g2 * g) * (1.0 - 0.7 * uRoughness));
    vec3 colour = base.rgb * ambient + sheen + (base.rgb + spec) * (ndl * shadow) * uLightColor + uEmissive;
    // Soft shoulder instead of a hard clip, so bright highlights on white pieces keep some shape.
    colour = colour / (1.0 + max(colour - 0.8, 0.0));
    // Gamma 2 (a square root) rather than pow(1/2.2): three pows per pixel are a real share of
    // llvmpipe's time, and the difference in mid-tones is slight.
    fragColor = vec4(sqrt(clamp(colour, 0.0, 1.0)), base.a);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0);
}
)";

// Depth only; the cut-out variant (with "#define CUTOUT") drops texels below the alpha cutoff.
inline constexpr const char* kShadowFragmentBody = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
void main() {
#ifdef CUTOUT
    if (texture(uTexture, vUv).a < uAlphaCutoff) discard;
#endif
}
)";

inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace ShaderSources
