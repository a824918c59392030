#pragma once
// A character's animation state machine: content builds layers of named states
// and the transitions between them; the game sets parameters and reads state
// and transition names; a poser reads each layer's state, clip time and blend.
//
// Rules of one Advance(dt), per layer:
// - the current state's time grows by dt x its speed x its speed parameter;
//   during a transition the next state's time grows the same way and, once
//   the transition's duration has passed, the next state becomes current;
// - then transitions are evaluated: any-state transitions first, then (only
//   when no transition is running) the current state's, each list in the order
//   added; the first whose conditions all hold starts, and only one per Advance;
// - a transition that runs is not interrupted by the current state's
//   transitions, only by an any-state transition (the blend then restarts from
//   whichever of its two states weighed more);
// - an any-state transition never targets the state the layer is in or heading
//   to, unless it allows transitions to self (else a trigger fired every frame
//   would restart the state forever);
// - a trigger stays set until a transition that tests it starts, which clears
//   it, or until ResetTrigger.
// A state counts as entered when a transition to it starts (that is when it
// begins to play), and the default state on the first Advance.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// The pseudo-state transitions start from when they may leave any state.
inline constexpr std::string_view kAnyStateName = "AnyState";

// Built in one expression by content, e.g.
// AnimatorState("Jump", 0.8f).WithSpeedParameter("JumpSpeed").PlayedOnce().
struct AnimatorState {
    explicit AnimatorState(std::string_view stateName, float lengthSeconds = 1.0f)
        : name(stateName), length(lengthSeconds) {}
    AnimatorState& WithSpeed(float rate) { speed = rate; return *this; }
    AnimatorState& WithSpeedParameter(std::string_view parameter) { speedParameter = parameter; return *this; }
    AnimatorState& PlayedOnce() { loop = false; return *this; }

    std::string name;
    float length = 1.0f;          // clip length, seconds; must be > 0
    float speed = 1.0f;           // playback rate; 1 plays the clip in `length` seconds
    std::string speedParameter;   // float parameter multiplying the speed (below 0 rewinds to the start, no further); empty: none
    bool loop = true;             // looping clips wrap; others hold their last frame
};

enum class AnimatorConditionKind { TriggerSet, BoolIs, FloatGreater, FloatLess, IntEquals, IntGreater, IntLess };

struct AnimatorCondition {
    AnimatorConditionKind kind = AnimatorConditionKind::TriggerSet;
    std::string parameter;
    float number = 0.0f;  // threshold of the float comparisons
    int integer = 0;      // threshold of the integer comparisons
    bool flag = true;     // value BoolIs asks for

    static AnimatorCondition Trigger(std::string_view parameter);
    static AnimatorCondition BoolIs(std::string_view parameter, bool value);
    static AnimatorCondition FloatGreater(std::string_view parameter, float threshold);
    static AnimatorCondition FloatLess(std::string_view parameter, float threshold);
    static AnimatorCondition IntEquals(std::string_view parameter, int value);
    static AnimatorCondition IntGreater(std::string_view parameter, int threshold);
    static AnimatorCondition IntLess(std::string_view parameter, int threshold);
};

// Built in one expression by content, e.g.
// AnimatorTransition("Jump", "Fast Run").AfterExitTime(1.0f).WithDuration(0.1f).
struct AnimatorTransition {
    AnimatorTransition(std::string_view fromState, std::string_view toState) : from(fromState), to(toState) {}
    static AnimatorTransition FromAnyState(std::string_view toState) {
        return AnimatorTransition(kAnyStateName, toState);
    }
    AnimatorTransition& When(AnimatorCondition condition) { conditions.push_back(std::move(condition)); return *this; }
    AnimatorTransition& AfterExitTime(float normalized) { exitTime = normalized; return *this; }
    AnimatorTransition& WithDuration(float seconds) { duration = seconds; return *this; }
    AnimatorTransition& Named(std::string transitionName) { name = std::move(transitionName); return *this; }
    AnimatorTransition& AllowingSelf() { canTransitionToSelf = true; return *this; }

    std::string from;  // a state's name, or kAnyStateName
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Normalized time of the source state from which the transition may start.
    // For a looping state below 1 it is met from that point to the end of
    // every loop. With no conditions the transition starts by itself then.
    // A transition needs an exit time or at least one condition.
    std::optional<float> exitTime;
    float duration = 0.0f;  // blend time, seconds; 0 switches at once
    std::string name;       // empty: "From -> To"
    bool canTransitionToSelf = false;  // any-state transitions only
};

// What a poser needs of one layer; the weights of state and next state sum to 1.
struct AnimatorLayerPose {
    std::string state;            // empty when the layer has no state
    float stateLength = 0.0f;     // seconds
    float clipTime = 0.0f;        // seconds into the clip: wrapped when looping, held at the end otherwise
    float normalizedTime = 0.0f;  // played time / length; grows past 1
    std::string nextState;        // empty when no transition runs
    float nextLength = 0.0f;
    float nextClipTime = 0.0f;
    float nextNormalizedTime = 0.0f;
    float blendWeight = 0.0f;     // weight of the next state, 0..1
};

class AnimatorController {
public:
    using StateEnteredHandler = std::function<void(int layer, const std::string& state)>;

    // Starts with one layer, index 0, named "Base Layer".
    AnimatorController();

    // Building (done by content before the first Advance)

    // Adds a layer and returns its index.
    int AddLayer(std::string_view name);
    // Adds a state; the first state of a layer is its default. False (and the
    // state is not added) for an unknown layer, a taken or reserved name, or a
    // length that is not a positive number.
    bool AddState(int layer, AnimatorState state);
    // Makes an existing state the layer's default; false when it is unknown.
    bool SetDefaultState(int layer, const std::string& state);
    // Adds a transition between states already added; false when one is
    // unknown, it has neither conditions nor exit time, or the duration or exit
    // time is negative or not a number.
    bool AddTransition(int layer, AnimatorTransition transition);
    // Declares parameters; a name taken by any parameter is not declared again.
    void AddFloat(std::string_view name, float initial = 0.0f);
    void AddBool(std::string_view name, bool initial = false);
    void AddInteger(std::string_view name, int initial = 0);
    void AddTrigger(std::string_view name);
    // Calls the handler whenever a state is entered, at the end of the Advance
    // that entered it; an Advance called from the handler is ignored.
    void OnStateEntered(StateEnteredHandler handler) { stateEntered_ = std::move(handler); }

    // Parameters. Names not declared with that type are ignored and counted.

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Ignores values that are not finite numbers.
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    // Reads return the type's zero for undeclared names.
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Set and reset calls that named no parameter of their type, for debugging content.
    int IgnoredParameterCalls() const { return ignoredParameterCalls_; }
    const std::string& LastIgnoredParameter() const { return lastIgnoredParameter_; }

    // Playback

    // Advances every layer by dt seconds of game time; dt <= 0 or not finite does nothing.
    void Advance(float dt);
    // Jumps a layer to a state at a normalized time, cancelling its transition;
    // false when the state is unknown. The state counts as entered on the next Advance.
    bool Play(int layer, const std::string& state, float normalizedTime = 0.0f);

    // Queries. Names are empty for an unknown layer or when nothing applies;
    // returned references stay valid until the layer's states or transitions change.

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Index of the layer with that name, or -1.
    int LayerIndex(std::string_view name) const;
    // During a transition the current state is still its source.
    const std::string& CurrentStateName(int layer) const;
    bool IsCurrentState(int layer, std::string_view state) const { return CurrentStateName(layer) == state; }
    // Played time / length of the current state; grows past 1 (loops counted for looping states).
    float CurrentNormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;
    const std::string& CurrentTransitionName(int layer) const;
    bool IsCurrentTransition(int layer, std::string_view transition) const {
        return CurrentTransitionName(layer) == transition;
    }
    const std::string& NextStateName(int layer) const;
    // The layer's states, clip times and blend weight for posing the character.
    AnimatorLayerPose Pose(int layer) const;

private:
    struct Parameter {
        enum class Type { Float, Bool, Integer, Trigger } type;
        float number = 0.0f;
        int integer = 0;
        bool flag = false;  // bools and triggers
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<AnimatorCondition> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        std::string name;
        bool canTransitionToSelf = false;
    };
    struct Layer {
        std::string name;
        std::vector<AnimatorState> states;
        std::vector<Transition> transitions;
        int defaultState = -1;
        // Playback: times are seconds of clip played (speed already applied).
        int current = -1;
        double time = 0.0;
        double previousTime = 0.0;  // before this Advance, for exit times passed in a loop
        bool started = false;         // has been advanced or played
        bool entryAnnounced = false;
        int transition = -1;
        int next = -1;
        double nextTime = 0.0;
        double elapsed = 0.0;  // seconds of the running transition
    };

    void AdvanceLayer(int layerIndex, Layer& layer, double dt);
    int ChooseTransition(const Layer& layer) const;  // index, or -1
    bool TransitionHolds(const Layer& layer, const Transition& transition) const;
    bool ExitTimePassed(const Layer& layer, float exitTime) const;
    bool ConditionHolds(const AnimatorCondition& condition) const;
    void StartTransition(int layerIndex, Layer& layer, const Transition& transition);
    void FinishTransition(Layer& layer);
    double PlaybackRate(const AnimatorState& state) const;
    static double NormalizedTime(const AnimatorState& state, double time);
    static int FindState(const Layer& layer, std::string_view name);
    const Layer* FindLayer(int layer) const;
    // Adds a parameter unless one of that name exists.
    void AddParameter(std::string_view name, const Parameter& parameter);
    Parameter* FindParameter(std::string_view name, Parameter::Type type);
    const Parameter* FindParameter(std::string_view name, Parameter::Type type) const;
    void CountIgnored(std::string_view name);

    std::vector<Layer> layers_;
    struct NamedParameter {
        std::string name;
        Parameter parameter;
    };
    // A handful per controller, looked up by name several times a frame: a flat list, whose
    // names mostly differ in length, finds one faster than hashing the name would.
    std::vector<NamedParameter> parameters_;
    StateEnteredHandler stateEntered_;
    // States entered (layer, state index), announced after every layer advanced.
    std::vector<std::pair<int, int>> pendingEntries_, announcing_;
    bool advancing_ = false;
    int ignoredParameterCalls_ = 0;
    std::string lastIgnoredParameter_;
};

}  // namespace qv
