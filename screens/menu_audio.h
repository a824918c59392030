#pragma once
// The menus' calls into the surviving sound library: play, stop, and the button click.
// A missing library or name is ignored, as the library itself does.

#include <string_view>

namespace qv {

class World;

inline constexpr std::string_view kButtonSound = "ButtonSound";

void PlayNamedSound(World& world, std::string_view name);
void StopNamedSound(World& world, std::string_view name);
inline void PlayButtonSound(World& world) { PlayNamedSound(world, kButtonSound); }

}  // namespace qv
