#pragma once
// The start-up loader that opens "Home" after a second, until its own screen is built.

namespace qv {

class World;

void BuildStartUpScene(World& world);

}  // namespace qv
