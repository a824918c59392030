#pragma once
// Scenes: the build list, the active scene and the one that survives loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A scene owns its root objects, so it needs their full type to destroy them.
#include "platform/object.h"

namespace qv {

class World;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene in the build list: its name and the builder that makes its objects.
struct SceneEntry {
    std::string name;
    std::function<void(World&)> build;
};

// An asynchronous load: progress grows to 0.9 while the scene "loads" and
// stops there until activation is allowed; the scene then replaces the
// active one at the end of a frame.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class World;
    int buildIndex = -1;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace qv
