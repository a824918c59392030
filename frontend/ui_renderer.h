#pragma once
// Draws the UI list over the 3D picture: images (sprite shape, colour, fill),
// raw images (the built-in sprite their texture names, else their colour),
// buttons (pressed and greyed looks), sliders, toggles, text with its
// shadow, all faded by their groups' opacity. Quads are batched into one
// buffer and drawn in order; a batch breaks where the text texture or the
// kind of quad (text, plain shapes, hearts, arrows, other shapes: each its own program) changes.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gl_api.h"
#include "frontend/shader_program.h"
#include "frontend/text_cache.h"
#include "platform/drawables.h"
#include "platform/ui_layout.h"
#include "platform/ui_overlaps.h"
#include "frontend/ui_sprites.h"

namespace qv {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(GlApi& gl, TextCache& text, std::string& error);
    // Starts a UI pass over a screen of the given pixel size whose lowest row is the window's
    // row bottom (a picture above a strip of controls); positions are the pass's own.
    void Begin(int width, int height, int bottom = 0);
    // The world's display options: text size factor, plates behind texts over the world, and
    // the colour palette's swaps of the widgets' colours.
    void SetDisplayOptions(const RenderSettings& settings) {
        textScale_ = settings.textScale;
        textPlates_ = settings.textPlates;
        colourSwaps_ = settings.colourSwaps;
    }
    // Draws every node of a layout, in order.
    void DrawTree(const std::vector<UiNode>& nodes);
    // A shape in a pixel rectangle (for the front end's own overlays).
    void DrawShape(const Rect& rect, const Color& color, SpriteShape shape, FillMethod fill = FillMethod::None,
                   float fillAmount = 1);
    // A line of text with its top-left corner at a pixel position.
    void DrawLabel(const std::string& text, Vec2 topLeft, int pixelSize, const Color& color);
    // Draws what is queued.
    void End();
    // Where each text of the layout was drawn since Begin, as sized and fitted (the layout's clash check reads it).
    const DrawnTexts& drawnTexts() const { return drawnTexts_; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float color[4];
        float params[4];  // shape, fill method, fill amount, mode (0 shape, 1 texture, 2 texture outline)
        float size[2];
    };
    void Quad(const Rect& rect, const Color& color, float shape, float fillMethod, float fillAmount, float mode,
              GLuint texture);
    void DrawNode(const UiNode& node);
    void DrawText(const UiNode& node, const Text& text);
    void DrawSlider(const UiNode& node, const Slider& slider, const Color& tint);
    void DrawToggle(const UiNode& node, const Toggle& toggle, const Color& tint);
    // A widget's colour as the player's palette draws it.
    Color Drawn(const Color& colour) const { return SwappedColour(colourSwaps_.get(), colour); }
    void Flush();

    GlApi* gl_ = nullptr;
    TextCache* text_ = nullptr;
    float textScale_ = 1;
    bool textPlates_ = false;
    std::shared_ptr<const ColourSwaps> colourSwaps_;
    static constexpr int kKindCount = 5;
    std::array<ShaderProgram, kKindCount> programs_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    size_t bufferCapacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    int queuedKind_ = 0;  // the program the queued quads are drawn with
    int width_ = 1, height_ = 1;
    DrawnTexts drawnTexts_;
};

}  // namespace qv
