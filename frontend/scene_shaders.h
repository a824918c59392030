#pragma once
// GLSL sources of the 3D pass: lit, fogged, patterned meshes; the sky; blob shadows.

namespace qv::scene_shaders {

// Vertex attribute locations shared by the renderer and the shaders.
enum Attribute {
    kPosition = 0, kNormal, kUv, kCapSide,
    kRow0, kRow1, kRow2, kColor, kPatternColor, kUvTransform, kParams,
};

// Light and fog are worked out per vertex: the faces are flat or gently
// curved, and a software rasterizer spends most of a frame in the fragment
// shader, which is left with the surface pattern alone. An instance's colours
// are the same at every vertex, so they are folded into the lit colours there
// too: the rasterizer interpolates eight values a pixel instead of sixteen.
inline constexpr const char* kMeshVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in float aCapSide;
in vec4 iRow0;
in vec4 iRow1;
in vec4 iRow2;
in vec4 iColor;
in vec4 iPatternColor;
in vec4 iUvTransform;
in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uLightIntensity;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec2 vUv;
out vec3 vLit;           // the surface colour lit and fogged: what shows off the pattern
out vec3 vPatternStep;   // what the pattern adds where it shows: its colour's lit difference, times its alpha
flat out float vAlpha;
void main() {
    mat3 linear = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 translation = vec3(iRow0.w, iRow1.w, iRow2.w);
    vec3 scale2 = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2])), vec3(1e-10));
    vec3 p = aPosition;
    if (aCapSide != 0.0) {
        // Keep a stretched capsule's caps round: radius from the narrow side, the rest is wall.
        vec3 s = sqrt(scale2);
        float radius = 0.5 * min(s.x, s.z);
        float wall = max(0.5 * s.y - radius, 0.0);
        p.y = (aPosition.y * 2.0 * radius + aCapSide * wall) / s.y;
    }
    vec3 world = linear * p + translation;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vec3 light = vec3(1.0);  // what the surface colour is multiplied by: light, less the fog's share
    vec3 fog = vec3(0.0);    // the fog's share of the final colour
    if (iParams.y <= 0.5) {
        // Inverse-transpose of rotation * scale is rotation / scale.
        vec3 n = normalize(linear * (aNormal / scale2));
        float diffuse = max(dot(n, uToLight), 0.0) * uLightIntensity;
        float fogShare = clamp((length(world - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        light = (uAmbient + diffuse * uLightColor) * (1.0 - fogShare);
        fog = uFogColor * fogShare;
    }
    vLit = iColor.rgb * light + fog;
    vPatternStep = (iPatternColor.rgb - iColor.rgb) * iPatternColor.a * light;
    vAlpha = iColor.a;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The fragment shader comes in one program per surface pattern: a software rasterizer runs
// every branch of a shader for every pixel, so one shader that chose its pattern by a value
// paid for all four patterns on every pixel, plain road and ground included. A plain surface
// reads neither the UV nor the pattern colour, and the linker drops them from its varyings.
inline constexpr const char* kPlainMeshFragment = R"(#version 330 core
in vec3 vLit;
flat in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(vLit, vAlpha);
}
)";

// A patterned surface: this source followed by one of the masks below (the pattern's 0..1
// coverage of a point of the UV plane).
inline constexpr const char* kPatternedMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vLit;
in vec3 vPatternStep;
flat in float vAlpha;
out vec4 fragColor;

float Inside(float x, float lo, float hi) { return step(lo, x) * step(x, hi); }
float PatternMask(vec2 uv);

void main() {
    fragColor = vec4(vLit + PatternMask(vUv) * vPatternStep, vAlpha);
}
)";

// Indexed by SurfacePattern less one (Plain has no mask).
inline constexpr const char* kPatternMasks[] = {
    // Stripes across u.
    "float PatternMask(vec2 uv) { return step(fract(uv).x, 0.5); }\n",
    // One window per cell.
    "float PatternMask(vec2 uv) { vec2 cell = fract(uv);"
    " return Inside(cell.x, 0.2, 0.8) * Inside(cell.y, 0.25, 0.75); }\n",
    // Checker.
    "float PatternMask(vec2 uv) { return mod(floor(uv.x) + floor(uv.y), 2.0); }\n",
    // Centre dashes along v.
    "float PatternMask(vec2 uv) { vec2 cell = fract(uv); return Inside(cell.x, 0.47, 0.53) * step(cell.y, 0.5); }\n",
    // Chevrons pointing up v, a band 0.3 of each cell high.
    "float PatternMask(vec2 uv) { vec2 cell = fract(uv);"
    " return Inside(cell.y + abs(cell.x - 0.5), 0.5, 0.8); }\n",
    // An X across each cell.
    "float PatternMask(vec2 uv) { vec2 cell = abs(fract(uv) - 0.5);"
    " return step(abs(cell.x - cell.y), 0.09); }\n",
};
inline constexpr int kPatternCount = 1 + static_cast<int>(sizeof kPatternMasks / sizeof kPatternMasks[0]);

// The sky is a band across the screen from uBottom up: lower down it would only be the fog
// colour the screen was cleared to, and a software rasterizer pays for every pixel a shape
// covers, even those the depth test turns away.
inline constexpr const char* kSkyVertex = R"(#version 330 core
in vec3 aPosition;  // a unit square: x -1..1, y 0..1
uniform float uBottom;
out vec2 vNdc;
void main() {
    vNdc = vec2(aPosition.x, mix(uBottom, 1.0, aPosition.y));
    gl_Position = vec4(vNdc, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    float elevation = direction.y;
    vec3 above = mix(uHorizon, uSky, smoothstep(0.0, 0.45, elevation));
    fragColor = vec4(elevation < 0.0 ? mix(uHorizon, uFogColor, smoothstep(0.0, -0.1, elevation)) : above, 1.0);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
in vec3 aPosition;
in vec4 iRow0;  // centre x, y, z, radius
in vec4 iColor; // strength in a
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aPosition.xz * 2.0;
    vStrength = iColor.a;
    vec3 world = iRow0.xyz + vec3(aPosition.x, 0.0, aPosition.z) * 2.0 * iRow0.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.35, 1.0, length(vLocal));
    fragColor = vec4(0.0, 0.0, 0.0, edge * vStrength);
}
)";

}  // namespace qv::scene_shaders
