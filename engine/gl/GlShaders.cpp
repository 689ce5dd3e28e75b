#include "engine/gl/GlShaders.h"

namespace engine::GlShaders {

const char* const SCENE_VERTEX = R"(in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const SCENE_FRAGMENT = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    // Filtering costs a software rasteriser dearly, so untextured surfaces skip it.
    vec4 c = (uTextured == 1 ? texture(uTexture, vUv) : vec4(1.0)) * uColor * vColor;
#ifdef ALPHA_TEST
    if (c.a < uAlphaCutoff) discard;
#endif
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        // Light from the sky a little stronger than from the ground keeps shapes readable.
        float sky = 0.85 + 0.15 * n.y;
        float sun = max(dot(n, uToSun), 0.0);
        c.rgb *= uAmbient * sky + uSunColor * sun;
    }
    c.rgb += uEmission;
    if (uFog == 1) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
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

}  // namespace engine::GlShaders
