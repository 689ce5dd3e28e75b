#include "engine/gl/GlShaders.h"

namespace engine::GlShaders {

// The scene shader is compiled in variants (TEXTURED, LIT, VERTEX_LIT, FOG, ALPHA_TEST defined
// or not), so a software rasteriser runs no branches per pixel. Fog is worked out per vertex:
// the meshes are fine enough where it changes, and it saves a square root per pixel. Lighting
// is per pixel (LIT) from normals made unit length per vertex; on the slow-device path it is
// per vertex (VERTEX_LIT), which a software rasteriser draws a good deal faster.
const char* const SCENE_VERTEX = R"(in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec4 uColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef VERTEX_LIT
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#endif
#ifdef FOG
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The material's colour (and the light, when it is worked out here) goes into the
    // vertex colour: one interpolated colour and one multiply per pixel.
    vColor = aColor * uColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef LIT
    vNormal = normalize(uNormalMatrix * aNormal);
#endif
#ifdef VERTEX_LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    // Light from the sky a little stronger than from the ground keeps shapes readable.
    vColor.rgb *= uAmbient * (0.85 + 0.15 * n.y) + uSunColor * max(dot(n, uToSun), 0.0);
#endif
#ifdef FOG
    float d = distance(world.xyz, uCameraPosition);
    vFog = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const SCENE_FRAGMENT = R"(in vec4 vColor;
uniform vec3 uEmission;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef ALPHA_TEST
uniform float uAlphaCutoff;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef ALPHA_TEST
    if (c.a < uAlphaCutoff) discard;
#endif
#ifdef LIT
    // Between vertices the normal is a little short of unit length; the difference does
    // not show, and normalising it again costs a software rasteriser dearly.
    vec3 n = vNormal;
    float sky = 0.85 + 0.15 * n.y;
    float sun = max(dot(n, uToSun), 0.0);
    c.rgb *= uAmbient * sky + uSunColor * sun;
#endif
    c.rgb += uEmission;
#ifdef FOG
    c.rgb = mix(uFogColor, c.rgb, vFog);
#endif
    fragColor = c;
}
)";

const char* const SKY_VERTEX = R"(in vec3 aPosition;
uniform mat4 uViewRotationProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    // The dome's vertices are directions: the colour is worked out per vertex, so the
    // rasteriser only blends colours across the screen.
    vec3 dir = normalize(aPosition);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uBottom, sqrt(-h));
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    c += uSunColor * (0.12 * s8 * s4 + 0.35 * s8 * s8 * s8 * s8);
    vColor = c;
    // At the far plane wherever the camera stands.
    gl_Position = (uViewRotationProjection * vec4(aPosition, 1.0)).xyww;
}
)";

const char* const SKY_FRAGMENT = R"(in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

const char* const GUI_VERTEX = R"(in vec3 aPosition;
uniform vec4 uRect;
uniform vec4 uUvRect;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aPosition.xy * uRect.zw;
    vUv = mix(uUvRect.xy, uUvRect.zw, aPosition.xy);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const GUI_FRAGMENT = R"(in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

const char* const FXAA_VERTEX = R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Five fetches where nothing contrasts (most of a frame), nine on an edge.
const char* const FXAA_FRAGMENT = R"(in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    // Neighbours off the frame repeat its border, as the filtered taps do.
    ivec2 last = textureSize(uTexture, 0) - 1;
    vec3 m = texelFetch(uTexture, at, 0).rgb;
    float lm = dot(m, LUMA);
    float nw = dot(texelFetch(uTexture, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb, LUMA);
    float ne = dot(texelFetch(uTexture, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb, LUMA);
    float sw = dot(texelFetch(uTexture, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb, LUMA);
    float se = dot(texelFetch(uTexture, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb, LUMA);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0625, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTexture, vUv - dir * (1.0 / 6.0)).rgb + texture(uTexture, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTexture, vUv - dir * 0.5).rgb + texture(uTexture, vUv + dir * 0.5).rgb);
    float lb = dot(b, LUMA);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// Five fetches, no filtered taps (what a software rasteriser samples slowest): where the pixel
// contrasts with its neighbours it takes a third of the one across the edge on its steeper
// side, more when it stands out from all four (a stair corner, a lone pixel). It softens
// edges rather than reshaping them, for about half the cost of the FXAA pass.
const char* const EDGE_BLEND_FRAGMENT = R"(uniform sampler2D uTexture;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    // Neighbours off the frame repeat its border: reading them as black would darken it.
    ivec2 last = textureSize(uTexture, 0) - 1;
    vec3 m = texelFetch(uTexture, at, 0).rgb;
    vec3 n = texelFetch(uTexture, ivec2(at.x, min(at.y + 1, last.y)), 0).rgb;
    vec3 s = texelFetch(uTexture, ivec2(at.x, max(at.y - 1, 0)), 0).rgb;
    vec3 e = texelFetch(uTexture, ivec2(min(at.x + 1, last.x), at.y), 0).rgb;
    vec3 w = texelFetch(uTexture, ivec2(max(at.x - 1, 0), at.y), 0).rgb;
    float lm = dot(m, LUMA), ln = dot(n, LUMA), ls = dot(s, LUMA), le = dot(e, LUMA), lw = dot(w, LUMA);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    float toFirst = abs((horizontal ? ln : le) - lm);
    float toSecond = abs((horizontal ? ls : lw) - lm);
    vec3 across = toFirst >= toSecond ? (horizontal ? n : e) : (horizontal ? s : w);
    float c = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / max(range, 1.0 / 256.0), 0.0, 1.0);
    float standsOut = (3.0 - 2.0 * c) * c * c;
    float amount = max(1.0 / 3.0, standsOut * standsOut * 0.75) * step(max(0.0625, hi * 0.125), range);
    fragColor = vec4(mix(m, across, amount), 1.0);
}
)";

}  // namespace engine::GlShaders
