/*
 * Supplies the GPU half of the UI pass as string constants, plus the numbers that both halves
 * share. The vertex stage turns pixel positions into clip space and hands the quad's parameters
 * on; the fragment stage colours each pixel, either from a text texture or from a signed distance
 * to the shape's edge. A program's fragment source is the version line, the define of its kind and
 * the common body, in that order.
 */
#pragma once
// GLSL sources of the UI pass: one shader source draws flat rectangles, the
// built-in sprite shapes (as distance fields, smooth at any size), fills and
// text. It is built as one program per kind of quad: a software rasterizer
// runs every branch of a shader for every pixel, so a text or panel quad must
// not pay for the hearts and stars, nor a heart for the arrows.

namespace qv::ui_shaders {

// Attribute locations, tied to the shader's input names when a program is built and used again to
// describe the vertex fields, so a new input needs an entry here, in both those lists and in
// kVertex.
enum Attribute { kPosition = 0, kUv, kColor, kParams, kSize };

// The kinds of quad, each drawn by its own program.
enum Kind {
    // The values index kKindDefines and the renderer's program array, so both must keep this
    // order.
    kText = 0,  // modes 1 and 2: a text texture or its outline
    // Shape 2 is measured in p, which spans -1..1 on both axes, so an oblong quad gives an
    // ellipse; shape 3 uses q and stays round.
    kPlain,     // rectangles, rounded rectangles, discs and rings, unfilled
    // The outline is max(d, -(d + 0.09)), which is negative just between d = -0.09 and the edge at
    // 0.
    kHearts,    // hearts and heart outlines (the lives), unfilled
    kArrows,    // the arrows and the play triangle (the tutorial's hints), unfilled
    // Its define is empty, which makes the fragment source set ALL_SHAPES. That is the one build
    // with the Filled test, so a quad with a fill method must come here.
    kShape,     // every shape, with fills
    // Also the array length; UiRenderer asserts that its own count of 5 matches.
    kKindCount,
};
// What the fragment source is compiled with for each kind (after its #version line).
inline constexpr const char* kKindDefines[kKindCount] = {"#define TEXT\n", "#define PLAIN\n", "#define HEARTS\n",
                                                         "#define ARROWS\n", ""};

// Pixels map linearly onto -1..1: with uScreen.x = 1920, x = 480 becomes -0.5. vParams is flat
// because it carries numbers later rounded to integers, which interpolation could disturb.
inline constexpr const char* kVertex = R"(#version 330 core
in vec2 aPosition;  // pixels, origin bottom-left
in vec2 aUv;
in vec4 aColor;
in vec4 aParams;    // shape, fill method, fill amount, mode
in vec2 aSize;      // the quad's size in pixels
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
out vec2 vSize;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vSize = aSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kept apart from the body because GLSL requires #version first, and the kind's define has to come
// between the two.
inline constexpr const char* kFragmentVersion = "#version 330 core\n";
// Shape numbers are SpriteShape values passed as floats; adding 0.5 before int() rounds them. p
// spans -1..1 across the quad, and q scales it so that the short side does: a 200 by 100 quad has
// aspect (2, 1). Dividing d by fwidth(d) measures it in pixels, so coverage is 1 half a pixel
// inside the edge, 0.5 on it and 0 half a pixel outside. A shape whose branch is not compiled in
// returns -1 and fills the whole quad, so the #if groups must match KindOf.
inline constexpr const char* kFragment = R"(
#if !defined(TEXT) && !defined(PLAIN) && !defined(HEARTS) && !defined(ARROWS)
#define ALL_SHAPES
#endif
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
in vec2 vSize;
uniform sampler2D uTexture;
out vec4 fragColor;

float Box(vec2 p, vec2 extent) { vec2 d = abs(p) - extent; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float Heart(vec2 q) {
    vec2 p = vec2(q.x, q.y + 0.9) * 0.6;  // tip at the bottom, lobes filling the top
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float Star(vec2 p, float r, float inner) {
    const float n = 5.0;
    float an = 3.14159265 / n;
    float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
    p = length(p) * vec2(cos(bn), abs(sin(bn)));
    vec2 a = r * vec2(cos(an), sin(an)) * inner;
    vec2 b = vec2(r, 0.0);
    vec2 ba = a - b;
    float h = clamp(dot(p - b, ba) / dot(ba, ba), 0.0, 1.0);
    vec2 q = p - b - ba * h;
    return length(q) * sign(q.y * ba.x - q.x * ba.y) * -1.0;
}
float Triangle(vec2 p) {  // pointing right
    p = vec2(-p.y, p.x);
    const float k = sqrt(3.0);
    p.x = abs(p.x) - 0.8;
    p.y = p.y + 0.8 / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -1.6, 0.0);
    return -length(p) * sign(p.y);
}

// An arrow head pointing up with its base on y = 0.
float HeadUp(vec2 p) { return Triangle(vec2(p.y - 0.25, -p.x) * 1.5) / 1.5; }
float ArrowUp(vec2 q) { return min(Box(q - vec2(0.0, -0.3), vec2(0.15, 0.55)), HeadUp(q - vec2(0.0, 0.05))); }

// Distance (negative inside) of a shape in a box whose short side spans -1..1.
float Shape(int shape, vec2 p, vec2 q, vec2 aspect, inout vec3 shade) {
    if (shape == 1) return Box(q, aspect - 0.35) - 0.35;
    if (shape == 2) return (length(p) - 1.0);
    if (shape == 3) return abs(length(q) - 0.82) - 0.14;
#if defined(ALL_SHAPES) || defined(HEARTS)
    if (shape == 4) return Heart(q);
    if (shape == 18) {  // heart outline: a lost life, the band kept inside the heart's edge
        float d = Heart(q);
        return max(d, -(d + 0.09));
    }
#endif
#if defined(ALL_SHAPES) || defined(ARROWS)
    if (shape == 11) return Triangle(q);
    if (shape == 14) return ArrowUp(q);
    if (shape == 15) return ArrowUp(vec2(q.x, -q.y));
    if (shape == 16) {
        float shaft = Box(q, vec2(0.5, 0.14));
        float heads = min(HeadUp(vec2(q.y, -q.x) - vec2(0.0, 0.1)), HeadUp(vec2(-q.y, q.x) - vec2(0.0, 0.1)));
        return min(shaft, heads);
    }
    if (shape == 17) {
        float shaft = min(Segment(q, vec2(-0.45, -0.85), vec2(-0.45, 0.2)), Segment(q, vec2(-0.45, 0.2), vec2(0.3, 0.2))) - 0.14;
        return min(shaft, HeadUp(vec2(-(q.y - 0.2), q.x) - vec2(0.0, 0.1)));
    }
#endif
#ifdef ALL_SHAPES
    if (shape == 5) {  // coin: a disc with an embossed rim
        float d = length(q) - 0.95;
        if (abs(length(q) - 0.7) < 0.07) shade *= 0.78;
        return d;
    }
    if (shape == 6) {  // shield: flat top, pointed bottom
        float width = q.y >= 0.0 ? 0.8 : 0.8 * (1.0 - pow(clamp(-q.y / 0.95, 0.0, 1.0), 1.6));
        return max(abs(q.x) - width, abs(q.y + 0.05) - 0.9);
    }
    if (shape == 7) {  // magnet: a horseshoe with pale tips
        float d = q.y >= 0.0 ? abs(length(q) - 0.55) - 0.22
                             : max(abs(abs(q.x) - 0.55) - 0.22, -(q.y + 0.8));
        if (q.y < -0.5) shade = mix(shade, vec3(1.0), 0.8);
        return d;
    }
    if (shape == 8) {  // jetpack: two strapped tanks over warm flames, so it never reads as "pause"
        vec2 t = vec2(abs(q.x) - 0.38, q.y);
        float tanks = Segment(t, vec2(0.0, -0.22), vec2(0.0, 0.5)) - 0.27;
        float strap = Box(q - vec2(0.0, 0.3), vec2(0.4, 0.09));
        vec2 flameRadii = vec2(0.15, 0.24);
        float flames = (length((t - vec2(0.0, -0.72)) / flameRadii) - 1.0) * flameRadii.x;
        if (flames < 0.0 && flames < tanks) shade = mix(shade, vec3(1.0, 0.82, 0.25), 0.85);
        return min(min(tanks, strap), flames);
    }
    if (shape == 9) return Star(q, 0.95, 0.45);
    if (shape == 10) return min(Box(q - vec2(-0.35, 0.0), vec2(0.16, 0.7)), Box(q - vec2(0.35, 0.0), vec2(0.16, 0.7)));
    if (shape == 12) return min(Segment(q, vec2(-0.6, -0.6), vec2(0.6, 0.6)), Segment(q, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.14;
    if (shape == 13) return min(Segment(q, vec2(-0.6, 0.0), vec2(-0.15, -0.45)), Segment(q, vec2(-0.15, -0.45), vec2(0.65, 0.5))) - 0.14;
#endif
    return -1.0;
}

bool Filled(int method, float amount, vec2 uv, vec2 p) {
    if (method == 1) return uv.x <= amount;
    if (method == 2) return uv.y <= amount;
    if (method == 3) {
        // Clockwise from the top.
        float turn = atan(p.x, p.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        return turn <= amount;
    }
    return true;
}

void main() {
#ifdef TEXT
    vec4 texel = texture(uTexture, vUv);
    int mode = int(vParams.w + 0.5);
    // Mode 2 is the texture's outline in one colour: text shadows.
    fragColor = mode == 2 ? vec4(vColor.rgb, vColor.a * texel.a) : texel * vColor;
#else
    vec2 p = (vUv - 0.5) * 2.0;
    vec2 aspect = vSize / max(min(vSize.x, vSize.y), 1.0);
    vec2 q = p * aspect;
    vec3 shade = vColor.rgb;
    int shape = int(vParams.x + 0.5);
    float d = Shape(shape, p, q, aspect, shade);
    float coverage = shape == 0 ? 1.0 : clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
#ifdef ALL_SHAPES
    if (!Filled(int(vParams.y + 0.5), vParams.z, vUv, p)) coverage = 0.0;
#endif
    fragColor = vec4(shade, vColor.a * coverage);
#endif
}
)";

}  // namespace qv::ui_shaders
