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

inline constexpr const char* kLitFragment = R"(#version 330 core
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

const vec2 kTaps[8] = vec2[8](vec2(-0.613, 0.617), vec2(0.170, -0.040), vec2(-0.299, -0.792),
                              vec2(0.645, 0.493), vec2(-0.651, -0.072), vec2(0.421, -0.817),
                              vec2(-0.064, 0.963), vec2(0.953, -0.190));

float Shadow() {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Eight bilinear comparisons on a disc: a penumbra a few texels wide, cheap enough for llvmpipe.
    float lit = 0.0;
    for (int i = 0; i < 8; ++i) lit += texture(uShadowMap, vec3(p.xy + kTaps[i] * uShadowRadius, p.z));
    return lit * 0.125;
}

void main() {
    vec4 base = uBaseColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    if (base.a < uAlphaCutoff) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uLightDir + v);
    float ndl = max(dot(n, uLightDir), 0.0);
    float shininess = exp2(11.0 * (1.0 - clamp(uRoughness, 0.0, 1.0)) + 1.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    float spec = uSpecular * fresnel * (shininess + 8.0) / 25.13 * pow(max(dot(n, h), 0.0), shininess);
    float shadow = (uShadows != 0 && ndl > 0.0) ? Shadow() : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = base.rgb * ambient + (base.rgb * ndl + spec * ndl) * uLightColor * shadow + uEmissive;
    // Soft shoulder instead of a hard clip, so bright highlights on white pieces keep some shape.
    colour = colour / (1.0 + max(colour - 0.8, 0.0));
    fragColor = vec4(pow(clamp(colour, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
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

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vUv;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
void main() {
    if (uHasTexture != 0 && uAlphaCutoff > 0.0 && texture(uTexture, vUv).a < uAlphaCutoff) discard;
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
