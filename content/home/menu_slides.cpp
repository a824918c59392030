/*
 * Builds the state machines for sliding menus and turns their poses into rectangle offsets. The
 * animators hold no motion of their own: they only say which state is current, which is next and
 * how far the blend has come. After each frame UiSlide reads that pose from layer 0, looks up the
 * offset for each state name and moves the rectangle, or fades it in place under reduced motion.
 * The state names are the link between the two halves, so a state added to a controller also needs
 * a case in OffsetOf.
 */
#include "content/home/menu_slides.h"

#include <string>

#include "common/access/access_settings.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr const char* kLeft = "Left";
constexpr const char* kCenter = "Center";
constexpr const char* kRight = "Right";
constexpr const char* kClosed = "Closed";
constexpr const char* kOpened = "Opened";
// States hold still; the length only has to be positive.
constexpr float kHoldSeconds = 1;
}  // namespace

AnimatorController BuildSideSlideController() {
    AnimatorController c;
    for (const char* state : {kCenter, kLeft, kRight}) {
        c.AddTrigger(state);
        c.AddState(0, AnimatorState(state, kHoldSeconds));
    }
    // Transitions start from any state, so one trigger reaches its side directly, whichever side
    // is showing.
    for (const char* state : {kCenter, kLeft, kRight})
        c.AddTransition(0, AnimatorTransition::FromAnyState(state)
                               .When(AnimatorCondition::Trigger(state))
                               .WithDuration(kSlideSeconds));
    return c;
}

AnimatorController BuildOpenCloseController() {
    AnimatorController c;
    c.AddBool(kOpened, false);
    c.AddState(0, AnimatorState(kClosed, kHoldSeconds));
    c.AddState(0, AnimatorState(kOpened, kHoldSeconds));
    c.AddTransition(0, AnimatorTransition(kClosed, kOpened)
                           .When(AnimatorCondition::BoolIs(kOpened, true))
                           .WithDuration(kSlideSeconds));
    c.AddTransition(0, AnimatorTransition(kOpened, kClosed)
                           .When(AnimatorCondition::BoolIs(kOpened, false))
                           .WithDuration(kSlideSeconds));
    return c;
}

// Keeps the placement as it is at creation. Every pose is this base plus an offset, never the
// current rectangle plus an offset, so movement can't pile up from frame to frame.
void UiSlide::OnCreate() {
    if (const UIRect* rect = GetComponent<UIRect>()) {
        baseMin_ = rect->offsetMin;
        baseMax_ = rect->offsetMax;
    }
}

Vec2 UiSlide::OffsetOf(const std::string& state) const {
    if (state == kLeft) return left;
    if (state == kRight) return right;
    if (state == kClosed) return closed;
    if (state == kOpened) return opened;
    // Any name not matched above, Center included, lands here.
    return center;
}

void UiSlide::OnAfterFrame() {
    const Animator* animator = GetComponent<Animator>();
    UIRect* rect = GetComponent<UIRect>();
    if (!animator || !rect) return;
    const AnimatorLayerPose pose = animator->controller().Pose(0);
    Vec2 offset = OffsetOf(pose.state);
    // Loaded anew each frame, so changing the option also reaches menus that are already built.
    if (AccessSettings::Load(world().store()).reducedMotion) {
        PlaceFaded(pose, *rect);
        return;
    }
    // The option turned off again: the fade this slide made lets the content show whole.
    if (CanvasGroup* fade = fade_.get()) fade->alpha = 1;
    if (!pose.nextState.empty()) {
        const Vec2 next = OffsetOf(pose.nextState);
        // Eased so the slide settles instead of stopping dead.
        const float t = pose.blendWeight * pose.blendWeight * (3 - 2 * pose.blendWeight);
        // With a blend of 0.25, t is 0.0625 * 2.5 = 0.156, so a slide from 0 to -300 has moved
        // about 47 pixels.
        offset = {LerpFloat(offset.x, next.x, t), LerpFloat(offset.y, next.y, t)};
    }
    // Both corners get the same offset, which moves the rectangle without resizing it.
    rect->offsetMin = {baseMin_.x + offset.x, baseMin_.y + offset.y};
    rect->offsetMax = {baseMax_.x + offset.x, baseMax_.y + offset.y};
}

void UiSlide::PlaceFaded(const AnimatorLayerPose& pose, UIRect& rect) {
    // Reduced motion: the content stands where it is going and fades in there; a closing panel
    // fades out where it stands.
    const bool closing = pose.nextState == kClosed;
    const Vec2 offset = OffsetOf(pose.nextState.empty() || closing ? pose.state : pose.nextState);
    rect.offsetMin = {baseMin_.x + offset.x, baseMin_.y + offset.y};
    rect.offsetMax = {baseMax_.x + offset.x, baseMax_.y + offset.y};
    if (!fade_) fade_ = gameObject().AddComponent<CanvasGroup>();
    CanvasGroup* group = fade_.get();
    const float t = pose.nextState.empty() ? 1.0f : pose.blendWeight;
    // At a blend of 0.25 a closing panel has alpha 0.75 and an opening one 0.25. At rest, Closed
    // gives 0 and every other state 1; the rectangle rests at its closed offset as well.
    group->alpha = closing ? 1 - t : pose.nextState.empty() && pose.state == kClosed ? 0.0f : t;
}

Animator& AddSideSlide(GameObject& object, float step) {
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(BuildSideSlideController());
    auto& slide = object.AddComponent<UiSlide>();
    slide.left = {-step, 0};
    slide.right = {step, 0};
    return animator;
}

Animator& AddOpenClose(GameObject& object, float drop) {
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(BuildOpenCloseController());
    // The opened offset keeps its default of zero, so an open panel stands exactly where content
    // placed it.
    object.AddComponent<UiSlide>().closed = {0, -drop};
    return animator;
}

}  // namespace qv
