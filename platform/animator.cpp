/*
 * Runs a state machine per layer over one shared set of named parameters and reports what each
 * layer shows. Set-up goes layers, states, transitions, because each step looks up what the one
 * before it added and returns false when it is absent. Callers then set parameters and call
 * Advance, which moves the clocks, ends a blend that is due, starts at most one transition per
 * layer and afterwards reports the states entered. Layers advance in index order and a transition
 * clears the triggers it used, so a lower layer can use up a trigger before a higher one sees it.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

namespace {

// Name queries return a reference, so their empty answer needs a string that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// Frame times like 0.01 are not exact in binary: ten of them fall just short of
// 0.1. Without this slack a 0.1 s blend at 100 frames a second would end a frame late.
constexpr double kTimeSlack = 1e-5;

bool IsFiniteNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

}  // namespace

// Conditions

AnimatorCondition AnimatorCondition::Trigger(std::string_view parameter) {
    // The values after the name are the float threshold, the integer and the flag; a condition
    // reads only the one its kind needs, and the rest are fillers.
    return {AnimatorConditionKind::TriggerSet, std::string(parameter), 0.0f, 0, true};
}
AnimatorCondition AnimatorCondition::BoolIs(std::string_view parameter, bool value) {
    return {AnimatorConditionKind::BoolIs, std::string(parameter), 0.0f, 0, value};
}
AnimatorCondition AnimatorCondition::FloatGreater(std::string_view parameter, float threshold) {
    // Strict, like the other greater and less conditions: a value equal to the threshold does not
    // hold.
    return {AnimatorConditionKind::FloatGreater, std::string(parameter), threshold, 0, true};
}
AnimatorCondition AnimatorCondition::FloatLess(std::string_view parameter, float threshold) {
    return {AnimatorConditionKind::FloatLess, std::string(parameter), threshold, 0, true};
}
AnimatorCondition AnimatorCondition::IntEquals(std::string_view parameter, int value) {
    return {AnimatorConditionKind::IntEquals, std::string(parameter), 0.0f, value, true};
}
AnimatorCondition AnimatorCondition::IntGreater(std::string_view parameter, int threshold) {
    return {AnimatorConditionKind::IntGreater, std::string(parameter), 0.0f, threshold, true};
}
AnimatorCondition AnimatorCondition::IntLess(std::string_view parameter, int threshold) {
    return {AnimatorConditionKind::IntLess, std::string(parameter), 0.0f, threshold, true};
}

// Building

AnimatorController::AnimatorController() { AddLayer("Base Layer"); }

// The returned index is what the other calls take. Names are not checked for duplicates;
// LayerIndex finds the first.
int AnimatorController::AddLayer(std::string_view name) {
    Layer layer;
    layer.name = std::string(name);
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size()) - 1;
}

bool AnimatorController::AddState(int layerIndex, AnimatorState state) {
    if (layerIndex < 0 || layerIndex >= LayerCount()) return false;
    Layer& layer = layers_[layerIndex];
    // Transitions and Play find states by name, so a name must be unique within its layer. The
    // any-state name is reserved because AddTransition reads it as "from wherever the layer is".
    if (state.name.empty() || state.name == kAnyStateName || FindState(layer, state.name) >= 0) return false;
    // Normalized time divides by the length, so it must be above zero. The speed may be zero or
    // negative.
    if (!std::isfinite(state.length) || state.length <= 0.0f || !std::isfinite(state.speed)) return false;
    layer.states.push_back(std::move(state));
    // The first state added becomes the default, so a layer with states has one to start in.
    if (layer.defaultState < 0) SetDefaultState(layerIndex, layer.states.back().name);
    return true;
}

bool AnimatorController::SetDefaultState(int layerIndex, const std::string& state) {
    if (layerIndex < 0 || layerIndex >= LayerCount()) return false;
    Layer& layer = layers_[layerIndex];
    const int index = FindState(layer, state);
    if (index < 0) return false;
    // Once the layer has started, this only records the index and the playing state goes on
    // undisturbed.
    layer.defaultState = index;
    // Until the layer plays, its current state is its default so queries read sensibly.
    if (!layer.started) {
        layer.current = index;
        layer.time = layer.previousTime = 0.0;
    }
    return true;
}

bool AnimatorController::AddTransition(int layerIndex, AnimatorTransition transition) {
    if (layerIndex < 0 || layerIndex >= LayerCount()) return false;
    Layer& layer = layers_[layerIndex];
    const bool fromAny = transition.from == kAnyStateName;
    // Stored as an index, with -1 for "any state", so both states must be added before the
    // transition.
    const int from = fromAny ? -1 : FindState(layer, transition.from);
    const int to = FindState(layer, transition.to);
    if ((!fromAny && from < 0) || to < 0) return false;
    if (!IsFiniteNonNegative(transition.duration)) return false;
    if (transition.exitTime && !IsFiniteNonNegative(*transition.exitTime)) return false;
    // Without either it would fire on every Advance; content almost surely forgot something.
    if (transition.conditions.empty() && !transition.exitTime) return false;

    Transition added;
    added.from = from;
    added.to = to;
    added.conditions = std::move(transition.conditions);
    added.exitTime = transition.exitTime;
    added.duration = transition.duration;
    // A transition without a name is called after its ends, such as "Idle -> Run". The order in
    // which transitions are added matters later: the first that holds wins.
    added.name = transition.name.empty() ? transition.from + " -> " + transition.to : std::move(transition.name);
    added.canTransitionToSelf = transition.canTransitionToSelf;
    layer.transitions.push_back(std::move(added));
    return true;
}

void AnimatorController::AddFloat(std::string_view name, float initial) {
    Parameter parameter{Parameter::Type::Float};
    // A start value that is not finite becomes 0, so conditions and playback rates never begin
    // from NaN.
    parameter.number = std::isfinite(initial) ? initial : 0.0f;
    AddParameter(name, parameter);
}

void AnimatorController::AddBool(std::string_view name, bool initial) {
    Parameter parameter{Parameter::Type::Bool};
    parameter.flag = initial;
    AddParameter(name, parameter);
}

void AnimatorController::AddInteger(std::string_view name, int initial) {
    Parameter parameter{Parameter::Type::Integer};
    parameter.integer = initial;
    AddParameter(name, parameter);
}

void AnimatorController::AddTrigger(std::string_view name) {
    AddParameter(name, Parameter{Parameter::Type::Trigger});
}

// Parameters

void AnimatorController::SetTrigger(std::string_view name) {
    // A trigger stays set until a transition that asks for it starts or ResetTrigger clears it;
    // setting it twice before then counts once.
    if (Parameter* parameter = FindParameter(name, Parameter::Type::Trigger))
        parameter->flag = true;
    else
        CountIgnored(name);
}

void AnimatorController::ResetTrigger(std::string_view name) {
    if (Parameter* parameter = FindParameter(name, Parameter::Type::Trigger))
        parameter->flag = false;
    else
        CountIgnored(name);
}

void AnimatorController::SetFloat(std::string_view name, float value) {
    Parameter* parameter = FindParameter(name, Parameter::Type::Float);
    // A value that is not finite is refused and counted like an unknown name, and the parameter
    // keeps its last value. Otherwise NaN could reach a clip's clock through its speed parameter.
    if (parameter && std::isfinite(value))
        parameter->number = value;
    else
        CountIgnored(name);
}

void AnimatorController::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter = FindParameter(name, Parameter::Type::Bool))
        parameter->flag = value;
    else
        CountIgnored(name);
}

void AnimatorController::SetInteger(std::string_view name, int value) {
    if (Parameter* parameter = FindParameter(name, Parameter::Type::Integer))
        parameter->integer = value;
    else
        CountIgnored(name);
}

// The getters answer zero or false for an unknown name or another type and, unlike the setters, do
// not count the call as ignored.
float AnimatorController::GetFloat(std::string_view name) const {
    const Parameter* parameter = FindParameter(name, Parameter::Type::Float);
    return parameter ? parameter->number : 0.0f;
}

bool AnimatorController::GetBool(std::string_view name) const {
    const Parameter* parameter = FindParameter(name, Parameter::Type::Bool);
    return parameter && parameter->flag;
}

int AnimatorController::GetInteger(std::string_view name) const {
    const Parameter* parameter = FindParameter(name, Parameter::Type::Integer);
    return parameter ? parameter->integer : 0;
}

bool AnimatorController::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = FindParameter(name, Parameter::Type::Trigger);
    return parameter && parameter->flag;
}

// Playback

void AnimatorController::Advance(float dt) {
    // The flag stays up while entries are announced, so a handler that calls Advance gets an
    // immediate return instead of a nested step. A step of zero does nothing at all, not even
    // announce a pending entry.
    if (advancing_ || !std::isfinite(dt) || dt <= 0.0f) return;
    advancing_ = true;
    for (int index = 0; index < LayerCount(); ++index) AdvanceLayer(index, layers_[index], dt);
    // Announced only now so a handler that sets parameters or plays states
    // cannot change a layer while it is being advanced.
    announcing_.swap(pendingEntries_);
    pendingEntries_.clear();
    // Entries come in the order they were queued. One layer can give two in a step: the default
    // state on its first Advance, then the target of a transition that starts at once. A handler
    // that plays another state does not change the entries still to come, so an announced state
    // need not be the current one any more.
    if (stateEntered_)
        for (const auto& [layer, state] : announcing_) stateEntered_(layer, layers_[layer].states[state].name);
    announcing_.clear();
    advancing_ = false;
}

bool AnimatorController::Play(int layerIndex, const std::string& state, float normalizedTime) {
    if (layerIndex < 0 || layerIndex >= LayerCount()) return false;
    Layer& layer = layers_[layerIndex];
    const int index = FindState(layer, state);
    if (index < 0) return false;
    // Jumps without a blend and drops one under way. Clearing the announced flag makes the next
    // Advance report the entry, even when the state was already playing.
    layer.started = true;
    layer.entryAnnounced = false;
    layer.current = index;
    // A start of 0.5 in a 2 s clip sets the clock to 1 s; negative or non-finite starts give 0.
    // Both clocks get the same value so that the jump itself is not taken for a finished loop.
    layer.time = layer.previousTime =
        std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * layer.states[index].length : 0.0;
    layer.transition = layer.next = -1;
    layer.nextTime = layer.elapsed = 0.0;
    return true;
}

void AnimatorController::AdvanceLayer(int layerIndex, Layer& layer, double dt) {
    // A layer without states has nothing to play.
    if (layer.current < 0) return;
    layer.started = true;
    if (!layer.entryAnnounced) {
        layer.entryAnnounced = true;
        // Queued before a transition is chosen, so the state being left is announced ahead of the
        // one entered.
        pendingEntries_.emplace_back(layerIndex, layer.current);
    }

    // A negative speed parameter plays backwards down to the clip's start, no further.
    layer.previousTime = layer.time;
    layer.time = std::max(0.0, layer.time + dt * PlaybackRate(layer.states[layer.current]));
    if (layer.transition >= 0) {
        const double nextBefore = layer.nextTime;
        // Both clips run during a blend, each at its own rate, while the blend itself counts plain
        // seconds that no playback speed touches.
        layer.nextTime = std::max(0.0, layer.nextTime + dt * PlaybackRate(layer.states[layer.next]));
        layer.elapsed += dt;
        // Checked before a transition is chosen, so a blend that ends in this step already lets
        // the new state's own transitions start.
        if (layer.elapsed + kTimeSlack >= layer.transitions[layer.transition].duration) {
            FinishTransition(layer);
            // The clock is now the entered state's, so the previous time must be too. If that clip
            // looped once and went from 1.05 to 1.06 loops, a leftover 0.5 from the old state
            // would look like a loop just passed and fire an exit time early.
            layer.previousTime = nextBefore;
        }
    }

    const int chosen = ChooseTransition(layer);
    if (chosen >= 0) StartTransition(layerIndex, layer, layer.transitions[chosen]);
}

// Any-state transitions are tried first, in the order added, and may interrupt a blend; those tied
// to a state wait until the blend is over. Returns -1 when none holds.
int AnimatorController::ChooseTransition(const Layer& layer) const {
    const bool blending = layer.transition >= 0;
    const int heading = blending ? layer.next : layer.current;
    for (size_t index = 0; index < layer.transitions.size(); ++index) {
        const Transition& transition = layer.transitions[index];
        if (transition.from != -1) continue;
        // Compared with the state being blended to, not the one being left. Without this test a
        // condition that stays true would restart its own target on every step.
        if (transition.to == heading && !transition.canTransitionToSelf) continue;
        if (TransitionHolds(layer, transition)) return static_cast<int>(index);
    }
    if (blending) return -1;
    for (size_t index = 0; index < layer.transitions.size(); ++index) {
        const Transition& transition = layer.transitions[index];
        if (transition.from == layer.current && TransitionHolds(layer, transition)) return static_cast<int>(index);
    }
    return -1;
}

bool AnimatorController::TransitionHolds(const Layer& layer, const Transition& transition) const {
    // The exit time and the conditions must hold together; with no conditions the exit time
    // decides alone.
    if (transition.exitTime && !ExitTimePassed(layer, *transition.exitTime)) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& condition) { return ConditionHolds(condition); });
}

bool AnimatorController::ExitTimePassed(const Layer& layer, float exitTime) const {
    // Reads the clock of the current state, which during a blend is the one being left.
    const AnimatorState& state = layer.states[layer.current];
    const double now = NormalizedTime(state, layer.time);
    // Here the exit time counts from the state's start: 2.5 on a loop waits for two and a half
    // rounds. A clip that does not loop keeps counting past its end, so an exit time above 1 is
    // reached there too.
    if (!state.loop || exitTime >= 1.0f) return now + kTimeSlack >= exitTime;
    // A long step may carry a loop past its exit point and into the next loop.
    const double loopsBefore = std::floor(NormalizedTime(state, layer.previousTime));
    // With an exit at 0.9, a step from 0.85 to 1.05 leaves a fraction of only 0.05; the loop count
    // rising from 0 to 1 shows that the exit was passed.
    return now - std::floor(now) + kTimeSlack >= exitTime || std::floor(now) > loopsBefore;
}

bool AnimatorController::ConditionHolds(const AnimatorCondition& condition) const {
    using Kind = AnimatorConditionKind;
    using Type = Parameter::Type;
    switch (condition.kind) {
        case Kind::TriggerSet: return IsTriggerSet(condition.parameter);
        case Kind::BoolIs: {
            // Looked up here and not through GetBool, whose false for a missing parameter would
            // make "is false" hold for a name that does not exist.
            const Parameter* parameter = FindParameter(condition.parameter, Type::Bool);
            return parameter && parameter->flag == condition.flag;
        }
        case Kind::FloatGreater:
        case Kind::FloatLess: {
            const Parameter* parameter = FindParameter(condition.parameter, Type::Float);
            if (!parameter) return false;
            return condition.kind == Kind::FloatGreater ? parameter->number > condition.number
                                                        : parameter->number < condition.number;
        }
        case Kind::IntEquals:
        case Kind::IntGreater:
        case Kind::IntLess: {
            const Parameter* parameter = FindParameter(condition.parameter, Type::Integer);
            // A missing parameter, or one of another type, fails the condition whatever the
            // threshold.
            if (!parameter) return false;
            if (condition.kind == Kind::IntEquals) return parameter->integer == condition.integer;
            return condition.kind == Kind::IntGreater ? parameter->integer > condition.integer
                                                      : parameter->integer < condition.integer;
        }
    }
    return false;
}

void AnimatorController::StartTransition(int layerIndex, Layer& layer, const Transition& transition) {
    // Uses up the triggers this transition asked for, so one SetTrigger starts one transition and
    // not another on the next step.
    for (const AnimatorCondition& condition : transition.conditions)
        if (condition.kind == AnimatorConditionKind::TriggerSet) ResetTrigger(condition.parameter);

    if (layer.transition >= 0) {
        // Interrupted: blend on from the state that showed more, so the pose does not jump back.
        const double weight = layer.elapsed / layer.transitions[layer.transition].duration;
        // At 0.3 s of a 0.4 s blend the weight is 0.75, so the new blend starts from the incoming
        // state; at 0.1 s it is 0.25 and the old state stays. The division is sound because a
        // blend without duration never remains open. The previous time needs no change, as the
        // next step sets it before it is read.
        if (weight >= 0.5) {
            layer.current = layer.next;
            layer.time = layer.nextTime;
        }
    }
    // The reference must point into this layer's own list, since its position there is what gets
    // stored.
    layer.transition = static_cast<int>(&transition - layer.transitions.data());
    layer.next = transition.to;
    layer.nextTime = 0.0;
    layer.elapsed = 0.0;
    // A state counts as entered when the blend to it begins, not when it ends.
    pendingEntries_.emplace_back(layerIndex, layer.next);
    // A cut ends at once, so no open blend has a duration of zero for the weight to be divided by.
    // The previous time goes to 0 to match the entered state's clock.
    if (transition.duration <= 0.0f) {
        FinishTransition(layer);
        layer.previousTime = 0.0;
    }
}

void AnimatorController::FinishTransition(Layer& layer) {
    layer.current = layer.next;
    // The entered state keeps the time it played during the blend; starting it again from 0 would
    // make the pose jump.
    layer.time = layer.nextTime;
    layer.transition = layer.next = -1;
    layer.nextTime = layer.elapsed = 0.0;
}

// State speed times its float parameter: 1.5 with a parameter of 2 plays 3 clip seconds per
// second, and 0 freezes the clip. When the parameter does not exist, the state's speed stands
// alone.
double AnimatorController::PlaybackRate(const AnimatorState& state) const {
    double rate = state.speed;
    if (!state.speedParameter.empty())
        if (const Parameter* parameter = FindParameter(state.speedParameter, Parameter::Type::Float))
            rate *= parameter->number;
    return rate;
}

// Not wrapped: 5 s in a 2 s clip is 2.5, the middle of the third round. The exit-time test takes
// its loop count from the whole part.
double AnimatorController::NormalizedTime(const AnimatorState& state, double time) { return time / state.length; }

// Queries

int AnimatorController::LayerIndex(std::string_view name) const {
    for (int index = 0; index < LayerCount(); ++index)
        if (layers_[index].name == name) return index;
    return -1;
}

const std::string& AnimatorController::CurrentStateName(int layerIndex) const {
    const Layer* layer = FindLayer(layerIndex);
    // During a blend this is still the state being left; NextStateName gives the target.
    return layer && layer->current >= 0 ? layer->states[layer->current].name : EmptyName();
}

float AnimatorController::CurrentNormalizedTime(int layerIndex) const {
    const Layer* layer = FindLayer(layerIndex);
    if (!layer || layer->current < 0) return 0.0f;
    return static_cast<float>(NormalizedTime(layer->states[layer->current], layer->time));
}

bool AnimatorController::IsInTransition(int layerIndex) const {
    const Layer* layer = FindLayer(layerIndex);
    return layer && layer->transition >= 0;
}

const std::string& AnimatorController::CurrentTransitionName(int layerIndex) const {
    const Layer* layer = FindLayer(layerIndex);
    return layer && layer->transition >= 0 ? layer->transitions[layer->transition].name : EmptyName();
}

const std::string& AnimatorController::NextStateName(int layerIndex) const {
    const Layer* layer = FindLayer(layerIndex);
    return layer && layer->next >= 0 ? layer->states[layer->next].name : EmptyName();
}

AnimatorLayerPose AnimatorController::Pose(int layerIndex) const {
    AnimatorLayerPose pose;
    const Layer* layer = FindLayer(layerIndex);
    // An unknown layer or one without states gives the pose's default values.
    if (!layer || layer->current < 0) return pose;

    // Keeps the time inside the clip: 5 s in a 2 s clip is 1 s when it loops and holds at 2 s when
    // it does not. The clocks never go below 0, so neither does the remainder.
    const auto clipTime = [](const AnimatorState& state, double time) {
        return static_cast<float>(state.loop ? std::fmod(time, double{state.length})
                                             : std::min(time, double{state.length}));
    };
    const AnimatorState& current = layer->states[layer->current];
    pose.state = current.name;
    pose.stateLength = current.length;
    pose.clipTime = clipTime(current, layer->time);
    pose.normalizedTime = static_cast<float>(NormalizedTime(current, layer->time));
    // The next-state fields and the weight keep their defaults outside a blend.
    if (layer->transition >= 0) {
        const AnimatorState& next = layer->states[layer->next];
        pose.nextState = next.name;
        pose.nextLength = next.length;
        pose.nextClipTime = clipTime(next, layer->nextTime);
        pose.nextNormalizedTime = static_cast<float>(NormalizedTime(next, layer->nextTime));
        const double duration = layer->transitions[layer->transition].duration;
        // The incoming state's share: 0.1 s into a 0.4 s blend gives 0.25.
        pose.blendWeight = static_cast<float>(std::clamp(layer->elapsed / duration, 0.0, 1.0));
    }
    return pose;
}

// Helpers

int AnimatorController::FindState(const Layer& layer, std::string_view name) {
    for (size_t index = 0; index < layer.states.size(); ++index)
        if (layer.states[index].name == name) return static_cast<int>(index);
    return -1;
}

const AnimatorController::Layer* AnimatorController::FindLayer(int layer) const {
    return layer >= 0 && layer < LayerCount() ? &layers_[layer] : nullptr;
}

void AnimatorController::AddParameter(std::string_view name, const Parameter& parameter) {
    // The first one added under a name stays.
    for (const NamedParameter& entry : parameters_)
        if (entry.name == name) return;
    parameters_.push_back({std::string(name), parameter});
}

AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name, Parameter::Type type) {
    // Shares the const search; casting const away is sound because this overload runs only on a
    // controller that is not const.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, type));
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name,
                                                                       Parameter::Type type) const {
    for (const NamedParameter& entry : parameters_) {
        // Lengths and first letters tell most names apart without a compare call.
        if (entry.name.size() != name.size() || (!name.empty() && entry.name[0] != name[0])) continue;
        // Names are unique, so a match of the wrong type ends the search, and callers treat it
        // like an unknown name.
        if (entry.name == name) return entry.parameter.type == type ? &entry.parameter : nullptr;
    }
    return nullptr;
}

void AnimatorController::CountIgnored(std::string_view name) {
    // A wrong name does not stop the game: the count and the latest such name are kept, and the
    // call has no other effect.
    ++ignoredParameterCalls_;
    lastIgnoredParameter_ = std::string(name);
}

}  // namespace qv
