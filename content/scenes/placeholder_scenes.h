#pragma once
// Scenes that stand in until their screens are built: a start-up loader that
// opens "Home" after a second, and a "Home" with a button to start a run.

namespace qv {

class World;

void BuildStartUpScene(World& world);
void BuildPlaceholderHomeScene(World& world);

}  // namespace qv
