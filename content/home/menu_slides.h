#pragma once
// The menus' sliding canvases: an animator with the states "Left", "Center" and "Right" (set by
// the triggers of the same names) or "Closed" and "Opened" (the bool "Opened"), and a poser that
// moves the widget's rectangle by the animator's blend after the frame's handlers. With reduced
// motion the rectangle stands still and the slide becomes a fade of the same length.

#include "platform/animator_component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

// Seconds a slide takes.
inline constexpr float kSlideSeconds = 0.25f;

AnimatorController BuildSideSlideController();
AnimatorController BuildOpenCloseController();

// Moves the UIRect on its object between placements named by the animator's states: offsets in
// reference pixels from where content put it, and an opacity for a CanvasGroup on the object.
class UiSlide : public Behaviour {
public:
    Vec2 left{-300, 0}, center{0, 0}, right{300, 0};
    Vec2 closed{0, -400}, opened{0, 0};

    void OnCreate() override;
    void OnAfterFrame() override;

private:
    Vec2 OffsetOf(const std::string& state) const;
    void PlaceFaded(const AnimatorLayerPose& pose, UIRect& rect);
    Vec2 baseMin_, baseMax_;
    Ref<CanvasGroup> fade_;  // made on the first faded frame
};

// Adds an animator and a slide to an object that has a UIRect.
Animator& AddSideSlide(GameObject& object, float step);
Animator& AddOpenClose(GameObject& object, float drop);

}  // namespace qv
