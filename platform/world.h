#pragma once
// The world: everything the engine layer offers the game, and the frame loop.
// One World per running game (tests make their own).

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/draw_list.h"
#include "platform/drawables.h"
#include "platform/flight_recorder.h"
#include "platform/input.h"
#include "platform/instances.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/reuse_queue.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/widget_actions.h"

namespace qv {

class Store;
class Animator;

// A tree built from a template kept whole (Template::keptShape): its parts as the builder made
// them, so the tree can wait whole once destroyed and be laid again from them.
struct KeptTree {
    int shape = -1;  // Template::keptShapeId
    // In the order the builder made them; parts.front() is the root.
    std::vector<GameObject*> parts;
    // Each part's component count as built (handlers may add more later).
    std::vector<size_t> componentCounts;
    // The root while the tree waits to be laid again.
    std::unique_ptr<GameObject> waiting;
    // Every part is still where the builder put it; a tree that is not goes as any other.
    bool sound = true;
};

class World {
public:
    // Starts with an in-memory saved store (tests); OpenStore puts it on disk.
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services
    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    // The seed the run's generators follow: the one the world was made with, unless a run
    // was given its own (SetRunSeed).
    uint64_t seed() const { return seed_; }
    // The seed the world was made with (the session's).
    uint64_t sessionSeed() const { return sessionSeed_; }
    // Starts the run's generators (and the cosmetic one) afresh on seed: a run built after
    // this draws the same whatever the session drew before (the daily run).
    void SetRunSeed(uint64_t seed);
    // The generator of everything that shapes a run (track, obstacles, pickups, enemies).
    Random& random() { return random_; }
    // The generator of what only shows (banner texts and the like), seeded
    // from the same seed: its draws come at frame-rate dependent moments and
    // must not shift the run's own sequence.
    Random& cosmeticRandom() { return cosmeticRandom_; }
    DeviceClock& clock() { return clock_; }
    AudioSystem& audio() { return audio_; }
    // Widget clicks, flips and slider values; they run at the frame's input phase.
    WidgetActions& widgetActions() { return widgetActions_; }
    Physics& physics() { return physics_; }
    Store& store() { return *store_; }
    // Replaces the saved store by the one in file (created when missing).
    void OpenStore(const std::filesystem::path& file);
    TemplateLibrary& templates() { return templates_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    const RenderSettings& renderSettings() const { return renderSettings_; }
    // The last seconds of what was drawn, for the loss replay; outside the simulation.
    FlightRecorder& flightRecorder() { return flightRecorder_; }
    // The class-wide instances registered in this world (see platform/instances.h).
    InstanceRegistry& instances() { return instances_; }
    const InstanceRegistry& instances() const { return instances_; }

    // Objects
    // A new empty object, a root of the active scene or a child of parent.
    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    // Builds a tree from a template at a world position and rotation; the
    // creation handlers of its active objects have run when this returns.
    // From a template kept whole, a destroyed tree of it that waits is laid
    // again instead: the builder runs over the kept parts, each object reset and
    // each component made anew in its place, so the tree is as a new one.
    GameObject& Create(const Template& from, const Vec3& position, const Quat& rotation,
                       GameObject* parent = nullptr);
    GameObject& Create(std::string_view templateName, const Vec3& position, const Quat& rotation,
                       GameObject* parent = nullptr);
    // The same tree, a root of the active scene, built switched off: none of its creation
    // handlers has run when this returns; they run when the root is switched on
    // (SetActive(true)). Lets a large tree be made in one frame and come to life in the next.
    GameObject& CreateSwitchedOff(std::string_view templateName, const Vec3& position, const Quat& rotation);
    // Objects made so far (by CreateObject and templates), for tests and benchmarks.
    uint64_t objectsMade() const { return objectsMade_; }
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float delaySeconds);
    // Moves a root object into the scene that survives scene loads.
    void KeepAcrossLoads(GameObject& object);
    // First active object with the tag (in tree order), or nullptr. Looked
    // up in an index of tagged objects, not by walking the tree.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // An object by its path of names from a root ("Canvas/Pause/Resume"), active or not.
    GameObject* FindByPath(std::string_view path) const;
    // First component of a type on any active object.
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        VisitObjects([&](GameObject& o) {
            if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
        });
        return found;
    }
    // Every object, active or not, depth first: active scene, then the one kept across loads.
    void VisitObjects(const std::function<void(GameObject&)>& visit) const;
    // The camera on the object tagged kMainCameraTag, or nullptr.
    Camera* mainCamera() const;

    // Scenes
    void SetBuildList(std::vector<SceneEntry> scenes);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    const std::string& SceneName(int buildIndex) const;
    Scene& activeScene() { return *activeScene_; }
    // The scene of objects kept across loads.
    Scene& keptScene() { return *persistentScene_; }
    // Loads a scene at the end of this frame (unknown names and indices are logged and ignored).
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    // Loads the scene now; for start-up and tests, never from inside a frame.
    void LoadSceneNow(int buildIndex);

    // The frame
    // Runs one frame of the given real length in seconds.
    void Frame(double realSeconds);
    // Application
    // Asks the outer loop to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Opens a web page through the front end's opener (window mode sets one; otherwise the
    // request is only logged). Anything but an http(s) address is refused and logged.
    bool OpenURL(const std::string& url);
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    // True where a front end opens things for a player (the window sets the opener). Headless
    // runs and re-simulated replays start no program: a replay file must not make one run.
    bool opensForPlayer() const { return static_cast<bool>(urlOpener_); }

    // Called at the render phase of every frame (window mode draws here, from drawList()).
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
    // The frame's picture, taken once at its render phase when a render hook draws it or the
    // flight recorder keeps it; as the last TakeDrawList() left it otherwise.
    const DrawList& drawList() const { return drawList_; }
    // Takes the picture of the world as it stands now into drawList().
    const DrawList& TakeDrawList() {
        CollectDrawList(*this, drawList_);
        return drawList_;
    }

    // Engine internals used by objects and behaviours.
    void OnBehaviourActivated(Behaviour& b);
    void OnBehaviourDeactivated(Behaviour& b);
    void AddTimedCall(Behaviour& owner, std::function<void()> call, float delaySeconds);
    void CancelTimedCalls(const Behaviour& owner);
    bool HasTimedCalls(const Behaviour& owner) const;
    void AddRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(const Behaviour& owner);
    void StopRoutinesOf(const GameObject& object);
    void RegisterAnimator(Animator& animator);
    void UnregisterAnimator(Animator& animator);
    // True while a template or scene is being built (handlers wait for the end).
    bool building() const { return buildDepth_ > 0; }
    // Runs creation and enable handlers of a tree that became active.
    void Activate(GameObject& root);
    // Runs disable handlers of a tree that became inactive and stops its routines.
    void Deactivate(GameObject& root);
    // Creation and enable handlers of one behaviour on an active object.
    void ActivateBehaviour(Behaviour& behaviour);
    // Moves an object from one tag's index entry to another's.
    void IndexTag(GameObject& object, std::string_view from, std::string_view to);
    // Counts changes of the tree: an object made, marked destroyed, destroyed, moved to another
    // parent or scene, or given a body. Colliders keep their body until it changes; a reader
    // keeping what it found by name or by tag keeps it while the count stays.
    void OnTreeChanged() {
        ++treeVersion_;
        ++liveVersion_;
    }
    // A new object changes the tree but no object that was there before.
    void OnObjectMade() { ++treeVersion_; }
    uint64_t treeVersion() const { return treeVersion_; }
    void OnActiveFlagChanged() { ++liveVersion_; }
    // Counts what may change whether an object already there is active in its hierarchy, is
    // destroyed or moves with another body: the tree changes but objects made, and active
    // flags switched. A reader keeping who is live keeps it while the count stays.
    uint64_t liveVersion() const { return liveVersion_; }
    // Storage for a component of the class, left by a destroyed one when there is such.
    ComponentStorage TakeComponentStorage(const std::type_info& type, size_t size);
    // Gives a recycled object the token its storage kept.
    void AdoptLifetime(Object& object, std::shared_ptr<Object::Lifetime> token) {
        object.AdoptLifetime(std::move(token));
    }
    // Makes room for one more entry in an object's list of children or
    // components from a larger buffer a destroyed object left, if there is one.
    void RoomForOneMore(std::vector<std::unique_ptr<GameObject>>& children);
    void RoomForOneMore(std::vector<std::unique_ptr<Component>>& components);
    // Makes room for a name of the length from a longer buffer a destroyed object left, if there is one.
    void RoomForName(std::string& name, size_t length);
    // Destroyed objects whose storage waits to be used again.
    size_t recycledObjects() const { return parkedObjects_.size(); }
    // Destroyed trees of templates kept whole that wait to be laid again.
    size_t waitingTrees() const;
    // A component's storage taken from its place in a kept part being laid again (the old
    // component ended); empty when the part holds a component of another class there.
    ComponentStorage TakeKeptComponent(GameObject& part, const std::type_info& type);
    // A part of a kept tree was moved to another parent: the tree is no longer kept whole.
    void PartMoved(GameObject& part);
    // Frames run to their end; storage kept in a frame is reused only after it.
    uint64_t framesEnded() const { return framesEnded_; }

private:
    // The storage of a destroyed object, with the buffers of its lists and
    // name emptied but kept, so its next object needs no heap at all.
    struct ParkedObject {
        void* memory = nullptr;
        std::shared_ptr<Object::Lifetime> token;
        std::vector<std::unique_ptr<GameObject>> children;
        std::vector<std::unique_ptr<Component>> components;
        std::string name;
    };
    // The kept storage of one component class, oldest first.
    struct ParkedComponents {
        const std::type_info* type;
        size_t size;
        ReuseQueue<ComponentStorage> free;
    };
    struct TimedCall {
        Ref<Behaviour> owner;
        double dueAt;
        std::function<void()> call;
    };
    struct TaggedObjects {
        std::string tag;
        std::vector<GameObject*> objects;  // unordered
    };
    struct RunningRoutine {
        Ref<Behaviour> owner;
        Routine::Handle handle;
        bool stopped = false;
    };

    // The children of one object as handles, in a list reused at its depth of the tree.
    class ChildSnapshot {
    public:
        ChildSnapshot(World& world, const GameObject& parent);
        ~ChildSnapshot();
        ChildSnapshot(const ChildSnapshot&) = delete;
        ChildSnapshot& operator=(const ChildSnapshot&) = delete;
        const std::vector<Ref<GameObject>>& list() const { return *list_; }

    private:
        World& world_;
        std::vector<Ref<GameObject>>* list_;
    };
    template <class Visit>
    static void Walk(GameObject& object, Visit& visit);
    void ApplyPendingSceneLoad();
    void RunStartUps();
    void RunPhase(Phase phase);
    void RunFixedSteps(int steps);
    void RunTimedCalls();
    void ResumeRoutines(bool endOfFrame);
    // Resumes a routine once; false when it finished (and was destroyed).
    bool Step(RunningRoutine& routine);
    void AdvanceAnimators();
    void AdvanceAsyncLoads();
    void DestroyPending();
    // Once a second of play: has the store commit what the game wrote meanwhile.
    void CommitSavedProgress();
    void DestroyNow(GameObject& object);
    void CompactPhaseLists();
    void MarkDestroyed(GameObject& object);
    // Disable and destroy handlers of a tree; deactivated: its top was already deactivated.
    void RunDestroyHandlers(GameObject& object, bool deactivated);
    void DestroyAllIn(Scene& scene);
    void FinishBuild();
    // Ends an object's life (its children first, then its components from the
    // last, as its destructor would) and keeps the storage for the next ones.
    void Retire(std::unique_ptr<GameObject> object);
    // The frame stamp storage kept now is parked with (see DissolveWaitingTree).
    uint64_t KeptAt() const { return dissolving_ && framesEnded_ > 0 ? framesEnded_ - 1 : framesEnded_; }
    void RetireComponent(std::unique_ptr<Component> component);
    // The kept storage of a component class, made when its first component is.
    ParkedComponents& ParkedOfClass(const std::type_info& type, size_t size);
    void FreeRecycledStorage();
    // Whole trees (world_kept_trees.cpp). One laying per template being built, innermost last.
    struct Laying {
        KeptTree* tree = nullptr;  // null: a template not kept whole
        size_t next = 0;           // the next part to lay again
        bool again = false;        // laying a waiting tree again, not recording a new one
    };
    void BeginLaying(const Template& from);
    void EndLaying();
    // The next kept part of the tree being laid again, reset as a new object would be; the
    // root comes out of its wait. Null when the builder makes more than the tree holds.
    std::unique_ptr<GameObject> NextKeptPart(std::string_view name, GameObject* parent, Scene* scene,
                                             GameObject*& part);
    // Keeps a destroyed tree whole when it is a sound kept tree; false: retire it as usual.
    bool WaitWhole(std::unique_ptr<GameObject>& root);
    void ReleaseKeptTree(KeptTree& tree);
    // A tree of another shape that waited longest goes as any destroyed tree, its storage
    // free at once for the tree of shape that must be made new.
    void DissolveWaitingTree(int shape);
    void FreeWaitingTrees();

    Log log_;
    // Declared before the scenes: objects leave it as they are destroyed.
    std::vector<TaggedObjects> tagIndex_;
    uint64_t treeVersion_ = 1;
    uint64_t liveVersion_ = 1;
    double nextCommitAt_ = 0;  // unscaled time of the next commit asked of the store
    uint64_t objectsMade_ = 0;
    // Kept storage is handed out oldest first and never in the frame it was
    // kept in, and it is poisoned for the address sanitizer while it waits:
    // a stale pointer to a destroyed object faults there as it would after a free.
    ReuseQueue<ParkedObject> parkedObjects_;
    std::vector<ParkedComponents> parkedComponents_;
    // Where each class's entry is, by the address of its type_info: a made or
    // destroyed component looks its class up, and a walk of every class was dear.
    std::unordered_map<const std::type_info*, size_t> parkedClassAt_;
    // Kept trees: every record (reused once released), and the trees waiting by template, oldest first.
    std::vector<std::unique_ptr<KeptTree>> keptTrees_;
    std::vector<KeptTree*> freeKeptTrees_;
    std::vector<ReuseQueue<KeptTree*>> waitingTrees_;  // by kept shape
    std::vector<size_t> shapeParts_;                    // by kept shape: parts of its trees (0: none made yet)
    std::vector<uint64_t> shapeLaidAt_;                 // by kept shape: frames ended when one was last laid
    std::vector<Laying> laying_;
    bool dissolving_ = false;
    uint64_t framesEnded_ = 0;
    // Reused by Activate and Deactivate, one list per depth of the tree.
    std::deque<std::vector<Ref<GameObject>>> childScratch_;  // a deque keeps lists in place as it grows
    size_t childScratchDepth_ = 0;
    std::unique_ptr<Store> store_;
    Time time_;
    Input input_;
    uint64_t sessionSeed_;
    uint64_t seed_;
    Random random_;
    Random cosmeticRandom_;
    WidgetActions widgetActions_;
    DeviceClock clock_;
    AudioSystem audio_;
    Physics physics_;
    TemplateLibrary templates_;
    RenderSettings renderSettings_;
    FlightRecorder flightRecorder_;
    InstanceRegistry instances_;
    DrawList drawList_;

    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

    std::vector<Behaviour*> phaseLists_[static_cast<size_t>(Phase::Count)];
    bool phaseListsDirty_ = false;
    // While a phase list or the animators are walked they may grow or lose entries to
    // nullptr, never be compacted or erased from.
    bool walkingPhaseList_ = false;
    bool walkingAnimators_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> startBatch_;  // the start-ups being run
    std::vector<TimedCall> timedCalls_;
    std::vector<TimedCall> dueScratch_;  // the calls one frame runs
    std::vector<RunningRoutine> routines_;
    std::vector<Animator*> animators_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<GameObject>> destroyBatch_;  // the destructions being run
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
    std::vector<Ref<GameObject>> builtRoots_;
    std::deque<std::vector<Ref<GameObject>>> finishScratch_;  // a deque keeps lists in place as it grows
    size_t finishDepth_ = 0;
    int buildDepth_ = 0;
    std::function<void()> renderHook_;
    std::function<bool(const std::string&)> urlOpener_;
    bool quitRequested_ = false;
};

}  // namespace qv
