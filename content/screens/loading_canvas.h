#pragma once
// The menu scene's loading canvas (the run loader with its story, spinner and tap to start)
// and the start-up loader's bar.

namespace qv {

class World;
class GameObject;

inline constexpr const char* kLoadingCanvasName = "LoadingCanvas";
inline constexpr const char* kTapToStartPath = "LoadingCanvas/TapToStart";

// Adds the loading canvas to the menu scene being built and hands it to the scene's PauseAndScenes.
void AddLoadingCanvas(World& world);
// Adds the start-up loader's bar and its LoadingScreenScript under canvas.
void AddStartUpLoader(World& world, GameObject& canvas);

}  // namespace qv
