#pragma once
// What the front end draws: meshes with a colour, a camera, a light, blob
// shadows, and the scene's sky and fog. Headless mode ignores them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/colour_swaps.h"
#include "platform/object.h"

namespace qv {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane };
// A procedural surface pattern, so flat colours still read as road or windows.
// Chevrons point up the surface and Crosses draw an X in each cell: hazard marks that tell
// a jump from a lane change by shape as well as by colour.
enum class SurfacePattern { Plain, Stripes, Windows, Checker, Dashes, Chevrons, Crosses };

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Color color;
    SurfacePattern pattern = SurfacePattern::Plain;
    Color patternColor{0, 0, 0, 1};
    Vec2 textureScale{1, 1};
    Vec2 textureOffset;   // scrolled by content (UV scroll)
    bool unlit = false;   // glows: drawn without light or fog darkening
    bool visible = true;
};

// The tag of the object whose camera is the main one.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

// The viewpoint. The main camera is the one on the object tagged kMainCameraTag.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400;
    // Rendering layers this camera draws, one bit a layer (bit n: layer n); all by default.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

// Marks the root of a character's body: the meshes under it move with its bones and are
// drawn as one skinned mesh, on this object's rendering layer.
class SkinnedMesh : public Component {};

class Light : public Component {
public:
    Vec3 direction{-0.3f, -1.0f, 0.4f};  // world direction the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float ambient = 0.45f;
};

// A soft dark disc on the ground under the object.
class BlobShadow : public Component {
public:
    float radius = 0.8f;
    float groundHeight = 0;
};

struct RenderSettings {
    Color sky = Color::Hex(0x8FC8FF);
    Color horizon = Color::Hex(0xDDEEFF);
    Color fog = Color::Hex(0xCFE3F5);
    float fogStart = 60;
    float fogEnd = 220;
    // The player's text options: every text's size is multiplied by textScale (as far as its
    // box allows: a text too large for its box shrinks, never below 70 % of its own size), and
    // with textPlates a text with no panel behind it, over the world, gets a solid plate.
    float textScale = 1;
    bool textPlates = false;
    // The player's colour palette as swaps of the game's own colours; null draws those as they
    // are. Shared, so a frame's copy of the settings costs no allocation.
    std::shared_ptr<const ColourSwaps> colourSwaps;
};

}  // namespace qv
