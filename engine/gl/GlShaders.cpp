#include "engine/gl/GlShaders.h"

namespace engine::GlShaders {

const char* const SCENE_VERTEX = R"(#version 330 core
in vec3 aPosition;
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

const char* const SCENE_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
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
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
    if (c.a < uAlphaCutoff) discard;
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

const char* const SKY_VERTEX = R"(#version 330 core
in vec3 aPosition;
out vec2 vNdc;
void main() {
    vNdc = aPosition.xy * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uBottom, pow(-h, 0.35));
    float s = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(s, 600.0) * 0.8 + pow(s, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

const char* const GUI_VERTEX = R"(#version 330 core
in vec3 aPosition;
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

const char* const GUI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

}  // namespace engine::GlShaders
