/*
 * Turns sprite names into shapes through one exact-match table, which both lookups share, so a new
 * name for an existing shape needs only a new row.
 */
#include "frontend/ui_sprites.h"

#include <map>

namespace qv {

std::optional<SpriteShape> FindSpriteShape(const std::string& name) {
    // Built on the first call and only read afterwards. Several names may share a shape, but a key
    // listed twice would silently keep just one of its rows.
    static const std::map<std::string, SpriteShape> kByName = {
        {"rect", SpriteShape::Rect},       {"rounded", SpriteShape::Rounded}, {"panel", SpriteShape::Rounded},
        {"button", SpriteShape::Rounded},  {"round", SpriteShape::Round},     {"circle", SpriteShape::Round},
        {"ring", SpriteShape::Ring},       {"heart", SpriteShape::Heart},     {"heart_empty", SpriteShape::HeartOutline},
        {"coin", SpriteShape::Coin},
        {"shield", SpriteShape::Shield},   {"magnet", SpriteShape::Magnet},   {"jetpack", SpriteShape::Jetpack},
        {"hover", SpriteShape::Jetpack},   {"star", SpriteShape::Star},       {"pause", SpriteShape::Pause},
        {"play", SpriteShape::Play},       {"close", SpriteShape::Close},     {"check", SpriteShape::Check},
        {"arrow", SpriteShape::Arrow},     {"arrow_up", SpriteShape::Arrow},  {"arrow_down", SpriteShape::ArrowDown},
        {"arrow_sideways", SpriteShape::ArrowSideways},                     {"arrow_turn", SpriteShape::ArrowTurn},
    };
    auto found = kByName.find(name);
    if (found == kByName.end()) return std::nullopt;
    return found->second;
}

// Here "rect" and a miscased "Heart" both give Rect, so a caller that must tell them apart needs
// FindSpriteShape.
SpriteShape SpriteShapeFor(const std::string& name) { return FindSpriteShape(name).value_or(SpriteShape::Rect); }

}  // namespace qv
