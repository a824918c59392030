#pragma once
// The story told while the run loads: a little runner dashes over a skyline at night, Bytes
// pop up in its wake, a barrier rises and it jumps it, three captions in turn. Made of the UI's
// own shapes and text, played in real time so it also runs while the game is paused.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class LoadingStory : public Behaviour {
public:
    static constexpr float kSceneSeconds = 2.5f;  // each caption's share of the story
    Ref<UIRect> runner;
    Ref<UIRect> barrier;
    std::vector<Ref<UIRect>> coins;
    std::vector<Ref<CanvasGroup>> captions;  // faded in and out in turn

    void OnEnable() override { elapsed_ = 0; }
    // Per frame: places the runner, the barrier and the coins and fades the captions.
    void OnFrame() override;

    float elapsed() const { return elapsed_; }

private:
    float elapsed_ = 0;
};

// Builds the story as a child of parent (a loading canvas) and returns its object.
GameObject& BuildLoadingStory(GameObject& parent);

}  // namespace qv
