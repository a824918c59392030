#include "replays/replay_world.h"

#include "platform/front_end.h"
#include "platform/world.h"
#include "replays/replay_playback.h"
#include "session/game_loop.h"

namespace qv {

// The loop's front end for the world's whole life: the recording alone while kept aside, the
// shown front end once there is one.
class ReplayWorld::Relay : public FrontEnd {
public:
    Relay(World& world, ReplayFeed& feed) : world_(world), feed_(feed) {}

    void ShowOn(FrontEnd* shown, std::function<void()> chores) {
        shown_ = shown;
        chores_ = std::move(chores);
    }
    void Chores() {
        if (chores_) chores_();
    }

    bool BeginFrame(double& realSeconds) override {
        return shown_ ? shown_->BeginFrame(realSeconds) : feed_.NextFrame(realSeconds);
    }
    void GatherInput(Input& input, PointerRouter& pointers) override {
        if (shown_) shown_->GatherInput(input, pointers);
        else feed_.FeedInput(world_, pointers);
    }
    // Unseen, sound is heard by nobody: dropped as it comes, as the viewer drops it while seeking.
    void PlayAudio(AudioSystem& audio) override {
        if (shown_) shown_->PlayAudio(audio);
        else audio.DrainEvents();
    }
    bool EndFrame() override { return shown_ ? shown_->EndFrame() : true; }
    int Finish() override { return shown_ ? shown_->Finish() : 0; }

private:
    World& world_;
    ReplayFeed& feed_;
    FrontEnd* shown_ = nullptr;
    std::function<void()> chores_;
};

std::unique_ptr<ReplayWorld> ReplayWorld::Build(const ReplayData& replay, std::unique_ptr<World> world,
                                                SessionError& error) {
    SessionSetup setup = ReplaySessionSetup(replay, LogEcho::Nothing);
    setup.sound = ClipSound::LengthOnly;  // for a world made here: the caller's world brings its own sounds
    std::unique_ptr<ReplayWorld> built(new ReplayWorld());
    built->session_ = BuildSession(setup, std::move(world), error);
    if (!built->session_) return nullptr;
    built->relay_ = std::make_unique<Relay>(built->world(), built->feed());
    LoopSettings loop;
    loop.chores = [relay = built->relay_.get()] { relay->Chores(); };
    loop.afterFrame = [] { return false; };  // the recording ends the loop when its frames run out
    built->loop_ = &built->session_->StartLoop(*built->relay_, std::move(loop));
    return built;
}

ReplayWorld::~ReplayWorld() = default;

bool ReplayWorld::RunUnseen(int64_t frame, int64_t most) {
    for (int64_t run = 0; !ended_ && run < most && this->frame() < frame; ++run) ended_ = !loop_->Step();
    return ended_ || this->frame() >= frame;
}

void ReplayWorld::ShowOn(FrontEnd& frontEnd, std::function<void()> chores) {
    relay_->ShowOn(&frontEnd, std::move(chores));
}

bool ReplayWorld::StepShown() {
    if (!ended_) ended_ = !loop_->Step();
    return !ended_;
}

long long ReplayWorld::frames() const { return loop_->frames(); }

long long ReplayWorld::Show(FrontEnd& frontEnd, std::function<void()> chores) {
    ShowOn(frontEnd, std::move(chores));
    const long long before = loop_->frames();
    while (StepShown()) {
    }
    relay_->ShowOn(nullptr, {});
    return loop_->frames() - before;
}

}  // namespace qv
