/*
 * Draws a laid-out widget tree as coloured quads, batched into as few draw calls as the painting
 * order allows. Begin sets the GL state and uniforms, the Draw methods turn widgets into
 * rectangles for Quad, and Quad queues vertices until the shader kind or text texture changes,
 * when Flush sends them. End flushes the rest, so drawing belongs between Begin and End. Depth
 * testing is off, so whatever is queued later covers what came before. Queued quads hold only
 * texture names, so the text cache must not free its textures before End.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/ui_shaders.h"

namespace qv {

namespace {

namespace sh = ui_shaders;

// Multiplies alpha as well, so a tint can fade a colour as well as darken it.
Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Looks of a button's target graphic by state, as multipliers of its colour.
constexpr Color kNormalTint{1, 1, 1, 1};
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1};
// Half alpha on top of the darkening lets the background show through a disabled widget.
constexpr Color kDisabledTint{0.62f, 0.62f, 0.62f, 0.5f};
constexpr Color kDefaultButton{0.16f, 0.42f, 0.85f, 1};
constexpr Color kTrack{0.1f, 0.1f, 0.14f, 0.55f};
constexpr Color kFill{0.35f, 0.75f, 1.0f, 1};
constexpr Color kHandle{1, 1, 1, 1};

// The program a quad needs: the cheapest one that draws it exactly as the full one would.
int KindOf(float mode, float shape, float fillMethod) {
    // The order of tests matters: textured quads need the text program whatever their shape says,
    // and a partial fill needs the full shape program even for a plain rectangle. Only unfilled
    // shapes reach the switch, where a shape without a case falls back to the full program.
    if (mode != 0) return sh::kText;
    if (fillMethod != static_cast<float>(FillMethod::None)) return sh::kShape;
    // The shape travels as a float because it is also a vertex attribute; small whole numbers
    // survive the round trip exactly.
    switch (static_cast<SpriteShape>(static_cast<int>(shape))) {
        case SpriteShape::Rect:
        case SpriteShape::Rounded:
        case SpriteShape::Round:
        case SpriteShape::Ring: return sh::kPlain;
        case SpriteShape::Heart:
        case SpriteShape::HeartOutline: return sh::kHearts;
        case SpriteShape::Play:
        case SpriteShape::Arrow:
        case SpriteShape::ArrowDown:
        case SpriteShape::ArrowSideways:
        case SpriteShape::ArrowTurn: return sh::kArrows;
        default: return sh::kShape;
    }
}

}  // namespace

UiRenderer::~UiRenderer() {
    // Without Init there is no GL interface to call and nothing to delete.
    if (!gl_) return;
    gl_->DeleteVertexArrays(1, &vertexArray_);
    gl_->DeleteBuffers(1, &vertexBuffer_);
}

bool UiRenderer::Init(GlApi& gl, TextCache& text, std::string& error) {
    gl_ = &gl;
    text_ = &text;
    static_assert(kKindCount == sh::kKindCount);
    for (int kind = 0; kind < kKindCount; ++kind) {
        // GLSL wants the version line first, so the defines that select a kind go between it and
        // the shared body. SourceForContext also relies on the version being at the very start.
        const std::string fragment = std::string(sh::kFragmentVersion) + sh::kKindDefines[kind] + sh::kFragment;
        if (!programs_[static_cast<size_t>(kind)].Build(
                gl, sh::kVertex, fragment.c_str(),
                {{sh::kPosition, "aPosition"}, {sh::kUv, "aUv"}, {sh::kColor, "aColor"}, {sh::kParams, "aParams"},
                 {sh::kSize, "aSize"}},
                error))
            return false;
    }
    gl.GenVertexArrays(1, &vertexArray_);
    // The vertex array records each attribute pointer together with the buffer bound at that
    // moment, so both must be bound before the attribute calls below. The array buffer binding
    // itself is not recorded, which is why Flush binds the buffer again before uploading.
    gl.BindVertexArray(vertexArray_);
    gl.GenBuffers(1, &vertexBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [&](int location, int size, size_t offset) {
        gl.EnableVertexAttribArray(static_cast<GLuint>(location));
        gl.VertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
    };
    attribute(sh::kPosition, 2, offsetof(Vertex, position));
    attribute(sh::kUv, 2, offsetof(Vertex, uv));
    attribute(sh::kColor, 4, offsetof(Vertex, color));
    attribute(sh::kParams, 4, offsetof(Vertex, params));
    attribute(sh::kSize, 2, offsetof(Vertex, size));
    gl.BindVertexArray(0);
    return true;
}

void UiRenderer::Begin(int width, int height, int bottom) {
    // A minimised window can report zero; at least one pixel keeps the viewport and uScreen from
    // becoming empty.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    vertices_.clear();
    drawnTexts_.clear();
    boundTexture_ = 0;
    GlApi& gl = *gl_;
    gl.Viewport(0, bottom, width_, height_);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Colour blends over the picture; alpha keeps the screenshot opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Uniforms belong to each program separately, so all of them get the screen size now and Flush
    // only has to switch programs. Sampler value 0 matches the texture unit made active below.
    for (const ShaderProgram& program : programs_) {
        program.Use();
        gl.Uniform2f(program.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
        gl.Uniform1i(program.Uniform("uTexture"), 0);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vertexArray_);
}

void UiRenderer::Quad(const Rect& r, const Color& c, float shape, float fillMethod, float fillAmount, float mode,
                      GLuint texture) {
    // Leaving before the batch check means an invisible quad never splits a batch.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0.001f) return;
    const int kind = KindOf(mode, shape, fillMethod);
    // The flush must come before queuedKind_ and boundTexture_ change, since it draws the old
    // quads with them. Untextured quads ignore the texture. A text's shadow and glyphs share kind
    // and texture, so their two quads (12 vertices) stay in one batch.
    if (kind != queuedKind_ || (mode != 0 && texture != boundTexture_)) {
        Flush();
        queuedKind_ = kind;
        if (mode != 0) boundTexture_ = texture;
    }
    auto vertex = [&](float x, float y, float u, float v) {
        vertices_.push_back({{x, y}, {u, v}, {c.r, c.g, c.b, c.a}, {shape, fillMethod, fillAmount, mode},
                             {r.width, r.height}});
    };
    // y grows upwards, so y0 is the bottom edge; the six vertices below form two triangles sharing
    // the diagonal from bottom left to top right.
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Textures hold their top row first; shapes use v up.
    float vBottom = mode != 0 ? 1.0f : 0.0f, vTop = mode != 0 ? 0.0f : 1.0f;
    vertex(x0, y0, 0, vBottom);
    vertex(x1, y0, 1, vBottom);
    vertex(x1, y1, 1, vTop);
    vertex(x0, y0, 0, vBottom);
    vertex(x1, y1, 1, vTop);
    vertex(x0, y1, 0, vTop);
}

void UiRenderer::DrawShape(const Rect& rect, const Color& color, SpriteShape shape, FillMethod fill,
                           float fillAmount) {
    Quad(rect, color, static_cast<float>(shape), static_cast<float>(fill), Clamp01(fillAmount), 0, 0);
}

void UiRenderer::DrawLabel(const std::string& text, Vec2 topLeft, int pixelSize, const Color& color) {
    const TextTexture& t = text_->Get(text, pixelSize, false, color, 0, TextAlign::Left);
    // The cache gives width 0 for empty text or a font that did not open.
    if (!t.width) return;
    // Rect starts at its bottom edge, so the height comes off the top: a 20-pixel label with its
    // top at 700 starts at 680. Rounding keeps texels on whole pixels, as the nearest filtering of
    // text textures needs.
    Rect r{std::round(topLeft.x), std::round(topLeft.y) - static_cast<float>(t.height), static_cast<float>(t.width),
           static_cast<float>(t.height)};
    // White, because the text's colour is already baked into the texture.
    Quad(r, {1, 1, 1, 1}, 0, 0, 1, 1, t.texture);
}

void UiRenderer::DrawTree(const std::vector<UiNode>& nodes) {
    for (const UiNode& node : nodes) DrawNode(node);
}

void UiRenderer::DrawNode(const UiNode& node) {
    // The node's object is used unchecked, so the layout must not outlive the objects it points
    // to.
    GameObject& object = *node.object;
    const Button* button = object.GetComponent<Button>();
    const Toggle* toggle = object.GetComponent<Toggle>();
    const Slider* slider = object.GetComponent<Slider>();
    Color tint = kNormalTint;
    if (button) {
        // Disabled wins over pressed, and either the button's own flag or the node's is enough to
        // disable it. On an object with both a Button and a Toggle, the button alone decides the
        // tint.
        if (!button->interactable || !node.interactable) tint = kDisabledTint;
        else if (button->pressed) tint = kPressedTint;
    } else if (toggle && (!toggle->interactable || !node.interactable)) {
        tint = kDisabledTint;
    }
    // Fading multiplies with the disabled look: a disabled button in a node at alpha 0.5 is drawn
    // at 0.25.
    tint.a *= node.alpha;

    // One background at most: an Image wins over a RawImage, and the default blue panel appears
    // only for a button with neither.
    if (const Image* image = object.GetComponent<Image>()) {
        DrawShape(node.rect, Times(Drawn(image->color), tint), SpriteShapeFor(image->sprite), image->fillMethod,
                  image->fillMethod == FillMethod::None ? 1.0f : image->fillAmount);
    } else if (const RawImage* raw = object.GetComponent<RawImage>()) {
        // Built-in sprites stand in for textures by name; any other name shows the colour alone.
        DrawShape(node.rect, Times(Drawn(raw->color), tint), FindSpriteShape(raw->texture).value_or(SpriteShape::Rect));
    } else if (button) {
        DrawShape(node.rect, Times(kDefaultButton, tint), SpriteShape::Rounded);
    }
    // Slider, check box and text follow the background so that they lie on top of it.
    if (slider) DrawSlider(node, *slider, tint);
    if (toggle && toggle->showsCheckBox) DrawToggle(node, *toggle, tint);
    if (const Text* text = object.GetComponent<Text>()) DrawText(node, *text);
    // The keyboard and gamepad focus: a ring around the widget.
    if ((button && button->focused) || (toggle && toggle->focused)) {
        // Six pixels at scale 1, and never thinner than three, which is reached at scale 0.5.
        const float w = std::max(3.0f, 6 * node.scale);
        const Rect& r = node.rect;
        const Color ring{1, 0.85f, 0.2f, 0.95f * node.alpha};
        // The horizontal strips reach over the corners and the vertical ones span only the
        // widget's height. No two overlap, so the slightly transparent colour is even all round.
        DrawShape({r.x - w, r.y - w, r.width + 2 * w, w}, ring, SpriteShape::Rect);
        DrawShape({r.x - w, r.y + r.height, r.width + 2 * w, w}, ring, SpriteShape::Rect);
        DrawShape({r.x - w, r.y, w, r.height}, ring, SpriteShape::Rect);
        DrawShape({r.x + r.width, r.y, w, r.height}, ring, SpriteShape::Rect);
    }
}

namespace {
// A text with no visible panel under it on its own object or above it: it is read against the
// world behind the canvas.
bool OverTheWorld(const GameObject& object) {
    // Starts at the text's own object, then climbs. An image at alpha 0.3 or less is too faint to
    // count as a panel; the node's fading is not considered.
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Image* image = o->GetComponent<Image>(); image && image->color.a > 0.3f) return false;
    return true;
}
}  // namespace

void UiRenderer::DrawText(const UiNode& node, const Text& text) {
    if (text.text.empty()) return;
    // The size without the user's text scale; it anchors both the lower limit and the intermediate
    // stop of the shrinking below.
    const int ownPixels = static_cast<int>(std::lround(text.fontSize * node.scale));
    int pixelSize = static_cast<int>(std::lround(text.fontSize * node.scale * textScale_));
    // Rounding up can make a line up to a pixel wider than the box, which the +1 in the width test
    // below allows for. A box narrower than one pixel means no wrapping.
    int wrap = node.rect.width >= 1 ? static_cast<int>(std::ceil(node.rect.width)) : 0;
    const Color base = Drawn(text.color);
    // Only a text with colour tags under a palette needs a copy of its own.
    std::string swapped;
    if (colourSwaps_ && text.text.find("<color=#") != std::string::npos)
        swapped = SwappedColourTags(colourSwaps_.get(), text.text);
    const std::string& shown = swapped.empty() ? text.text : swapped;
    // Cache entries live in a std::map, so this pointer stays valid while other sizes are added,
    // until the cache's EndFrame.
    const TextTexture* fitted = &text_->Get(shown, pixelSize, text.bold, base, wrap, text.align);
    // A label too long for its box (a long word, a wordy language, a larger text size) shrinks
    // until it fits, but never below 70% of its own size: past that a word stays readable and
    // may reach past its box.
    const int kSmallestPixels = std::max(9, ownPixels * 7 / 10);
    // Each size tried is laid out and cached as a texture of its own. The size falls on every
    // pass, so the loop ends at the limit at the latest; a box under one pixel high is not fitted
    // at all.
    while (pixelSize > kSmallestPixels && node.rect.height >= 1 &&
           (fitted->height > node.rect.height * 1.05f || fitted->width > node.rect.width + 1)) {
        // A larger text size gives way to the text's own size first; only then does the box's fit go on.
        const int smaller = std::max(kSmallestPixels, pixelSize * 7 / 8);
        // With an own size of 40 and a text scale of 1.5, the sizes tried are 60, 52, 45, then 40
        // instead of 39, then 35, 30 and finally the limit, 28.
        pixelSize = pixelSize > ownPixels && smaller < ownPixels ? ownPixels : smaller;
        fitted = &text_->Get(shown, pixelSize, text.bold, base, wrap, text.align);
    }
    const TextTexture& t = *fitted;
    if (!t.width) return;
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    float x = text.align == TextAlign::Left    ? node.rect.x
              : text.align == TextAlign::Right ? node.rect.x + node.rect.width - w
                                               : node.rect.x + (node.rect.width - w) / 2;
    float y = node.rect.y + (node.rect.height - h) / 2;
    // Whole pixels keep glyphs sharp.
    Rect at{std::round(x), std::round(y), w, h};
    // Records the glyph rectangle without plate or shadow; Begin empties the list for the next
    // frame.
    drawnTexts_.emplace_back(node.object, at);
    if (textPlates_ && OverTheWorld(*node.object)) {
        // At 40 pixels the pad is 8, so a 100 by 40 text gets a plate of 116 by 48. The plate is
        // queued first to lie under shadow and glyphs.
        const float pad = std::max(4.0f, 0.2f * static_cast<float>(pixelSize));
        DrawShape({at.x - pad, at.y - pad / 2, at.width + 2 * pad, at.height + pad}, {0, 0, 0, 0.85f * node.alpha},
                  SpriteShape::Rounded);
    }
    if (const TextShadow* shadow = node.object->GetComponent<TextShadow>()) {
        Rect s = at;
        s.x += std::round(shadow->offset.x * node.scale);
        s.y += std::round(shadow->offset.y * node.scale);
        Color c = Drawn(shadow->color);
        // The shadow's colour is not part of the texture, so the text's own alpha has to be
        // applied here for both to fade together.
        c.a *= node.alpha * text.color.a;
        Quad(s, c, 0, 0, 1, 2, t.texture);
    }
    // Only the node's alpha is applied here; the text's own alpha is already in the texture.
    Quad(at, {1, 1, 1, node.alpha}, 0, 0, 1, 1, t.texture);
}

void UiRenderer::DrawSlider(const UiNode& node, const Slider& slider, const Color& tint) {
    const Rect& r = node.rect;
    float range = slider.maxValue - slider.minValue;
    // Equal limits would divide by zero, so the handle then rests at the left end. With limits 0
    // and 10, a value of 2.5 gives 0.25: on a slider 200 wide, the fill is 50 wide and the handle
    // is centred at 50.
    float t = range != 0 ? Clamp01((slider.value() - slider.minValue) / range) : 0;
    float trackHeight = std::max(r.height * 0.3f, 2.0f);
    Rect track{r.x, r.y + (r.height - trackHeight) / 2, r.width, trackHeight};
    DrawShape(track, Times(kTrack, tint), SpriteShape::Rounded);
    Rect fill = track;
    fill.width = track.width * t;
    DrawShape(fill, Times(kFill, tint), SpriteShape::Rounded);
    float handle = r.height;
    // Centred on the value, so at either end half of the handle reaches past the rectangle.
    DrawShape({r.x + r.width * t - handle / 2, r.y, handle, handle}, Times(kHandle, tint), SpriteShape::Round);
}

void UiRenderer::DrawToggle(const UiNode& node, const Toggle& toggle, const Color& tint) {
    // A check box at the left end of the toggle's rectangle.
    const Rect& r = node.rect;
    // In a toggle 200 wide and 40 high the box is 32 square, inset by 4 from the left, top and
    // bottom.
    float side = std::min(r.height, r.width) * 0.8f;
    Rect box{r.x + (r.height - side) / 2, r.y + (r.height - side) / 2, side, side};
    DrawShape(box, Times(Color{1, 1, 1, 0.9f}, tint), SpriteShape::Rounded);
    if (toggle.isOn()) {
        // A tenth of the box stays free on each side of the mark.
        Rect mark{box.x + side * 0.1f, box.y + side * 0.1f, side * 0.8f, side * 0.8f};
        DrawShape(mark, Times(Color{0.1f, 0.6f, 0.25f, 1}, tint), SpriteShape::Check);
    }
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    GlApi& gl = *gl_;
    size_t bytes = vertices_.size() * sizeof(Vertex);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Doubling leaves room for growth, and the capacity never shrinks.
    if (bytes > bufferCapacity_) bufferCapacity_ = bytes * 2;
    // Passing no data gives the buffer fresh storage, so the upload need not wait for earlier
    // draws still reading the old contents. The full capacity is requested each time.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    programs_[static_cast<size_t>(queuedKind_)].Use();
    // Making a new text texture binds it; the queued quads need the one they were queued with.
    gl.BindTexture(GL_TEXTURE_2D, boundTexture_);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void UiRenderer::End() {
    // Sends the last batch while blending and the vertex array are still set. Depth testing and
    // face culling stay off afterwards.
    Flush();
    gl_->Disable(GL_BLEND);
    gl_->BindVertexArray(0);
}

}  // namespace qv
