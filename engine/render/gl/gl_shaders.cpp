#include "engine/render/gl/gl_shaders.h"

namespace engine::gl_shaders {

// Per vertex: position, normal, uv, colour. Per instance: the model matrix,
// its normal matrix (inverse transpose), the material's colour and metallic value.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in float iMetallic;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vMetallic;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    vColor = iColor * aColor;
    vMetallic = iMetallic;
    gl_Position = uViewProjection * world;
}
)";

// The lit fragment shader's body; kLitFragment takes every input, kPlainLitFragment
// is the same light for an untextured surface that is not metallic at all.
#define DEFLECT_LIT_HEADER                                                            \
    "#version 300 es\n"                                                               \
    "precision highp float;\n"                                                        \
    "uniform sampler2D uTexture;\n"                                                   \
    "uniform vec3 uLightDirection;\n"                                                 \
    "uniform vec3 uLightColor;\n"                                                     \
    "uniform vec3 uAmbient;\n"                                                        \
    "uniform vec3 uCameraPosition;\n"                                                 \
    "in vec3 vWorldPosition;\n"                                                       \
    "in vec3 vNormal;\n"                                                              \
    "in vec2 vUv;\n"                                                                  \
    "in vec4 vColor;\n"                                                               \
    "flat in float vMetallic;\n"                                                      \
    "out vec4 fragColor;\n"                                                           \
    "// Light colours pass unchanged up to 0.75 and roll off softly towards white\n"  \
    "// above it, so a brightly lit light surface keeps its hue instead of clipping.\n" \
    "vec3 Shoulder(vec3 c) {\n"                                                       \
    "    vec3 over = max(c - 0.75, 0.0);\n"                                           \
    "    return min(c, 0.75) + 0.25 * (1.0 - exp(-over / 0.25));\n"                   \
    "}\n"

const char* const kLitFragment = DEFLECT_LIT_HEADER R"(
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDirection;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float m = clamp(vMetallic, 0.0, 1.0);
    float diffuse = max(dot(n, l), 0.0);
    // Sky from above, a little bounce from the ground below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 color = base.rgb * (ambient + uLightColor * diffuse * (1.0 - 0.35 * m));
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), mix(24.0, 80.0, m));
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    // Metal mirrors a bright sky tinted by its own colour: the more metallic,
    // the brighter and glossier, so a drop of "_Metallic" reads as a flash.
    vec3 r = reflect(-v, n);
    vec3 sky = vec3(0.95, 0.97, 1.0) * (0.75 + 0.25 * clamp(r.y, 0.0, 1.0));
    color = mix(color, sky * (0.7 + 0.3 * base.rgb), m * (0.7 + 0.3 * rim));
    color += uLightColor * highlight * (0.06 + 1.1 * m);
    fragColor = vec4(Shoulder(color), base.a);
}
)";

// kLitFragment with metallic 0 and a white texture, worked out: the sheen and
// the reflection drop away, and the highlight's power of 24 is four products
// of its cosine squared, which needs no normalised half vector (one square
// root fewer a pixel; the same picture within a step of rounding).
const char* const kPlainLitFragment = DEFLECT_LIT_HEADER R"(
void main() {
    vec4 base = vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDirection;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 color = base.rgb * (ambient + uLightColor * diffuse);
    // The highlight's cosine squared, from the half vector left at its length: x^24 = (x^2)^12.
    vec3 h = l + v;
    float nh = max(dot(n, h), 0.0);
    float x2 = nh * nh / dot(h, h);
    float x6 = x2 * x2 * x2;
    float x12 = x6 * x6;
    color += uLightColor * (x12 * x12) * 0.06;
    fragColor = vec4(Shoulder(color), base.a);
}
)";

#undef DEFLECT_LIT_HEADER

// Unlit: the colour (the material's × the vertex colours) × the texture.
const char* const kUnlitFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

const char* const kScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

const char* const kBackgroundVertex = R"(#version 300 es
out vec2 vPosition;
void main() {
    // One triangle over the whole view.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vPosition = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uTop;
uniform vec4 uBottom;
in vec2 vPosition;
out vec4 fragColor;
void main() {
    vec4 color = mix(uBottom, uTop, smoothstep(0.0, 1.0, vPosition.y));
    // A faint glow in the middle so the board stands out.
    vec2 d = vPosition - vec2(0.5, 0.55);
    color.rgb *= 1.0 + 0.08 * (1.0 - smoothstep(0.0, 0.7, length(d)));
    fragColor = color;
}
)";

}  // namespace engine::gl_shaders
