/*
 * Checks a replay's header, rebuilds the session it describes and runs that session on the
 * recorded frames and input. CheckReplayHeader has to pass first, because ReplaySessionSetup reads
 * the required fields without testing them again. SimulateReplay then builds the session, drives
 * it through ReplayFrontEnd and gathers the outcome, which ResultsMatch can compare with the
 * recorded results. The replay is held by pointer in the setup, so it must outlive the setup and a
 * session built from it.
 */
#include "replays/replay_playback.h"

#include <chrono>

#include "platform/front_end.h"
#include "platform/replay_feed.h"
#include "platform/world.h"
#include "replays/replay_recording.h"
#include "session/session.h"

namespace qv {

namespace {

// Feeds the recorded frames and input instead of a device's.
class ReplayFrontEnd : public FrontEnd {
public:
    // Keeps references to the session's world and feed, so it must not outlive that session. stop
    // may be null, which means the run cannot be ended early.
    ReplayFrontEnd(World& world, ReplayFeed& feed, const std::atomic<bool>* stop)
        : world_(world), feed_(feed), stop_(stop) {}

    bool BeginFrame(double& realSeconds) override {
        // The flag is tested before the feed, so a stopped run does not take another frame from
        // it. Otherwise the run goes on until the feed has no next frame.
        return !(stop_ && *stop_) && feed_.NextFrame(realSeconds);
    }
    void GatherInput(Input&, PointerRouter& pointers) override { feed_.FeedInput(world_, pointers); }
    void PlayAudio(AudioSystem&) override {}
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    World& world_;
    ReplayFeed& feed_;
    const std::atomic<bool>* stop_;
};

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

bool CheckReplayHeader(const ReplayData& replay, std::string& error) {
    const nlohmann::json& h = replay.header;
    // contains has to come before the lookup: on a const json object, operator[] must not be given
    // a missing key. A header that is no object fails here as well, since contains is then false.
    auto has = [&](const char* name, auto test) { return h.contains(name) && test(h[name]); };
    if (!has("game_version", [](const nlohmann::json& v) { return v.is_string(); }))
        return Fail(error, "replay has no game version");
    // The type test above lets the message read the version as a string without throwing. Versions
    // must be equal as text; no other one is accepted.
    if (h["game_version"] != kReplayGameVersion)
        return Fail(error, "replay was recorded by " + h["game_version"].get<std::string>() + ", this is " +
                               std::string(kReplayGameVersion));
    if (!has("seed", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no seed");
    if (!has("scene", [](const nlohmann::json& v) { return v.is_string(); })) return Fail(error, "replay has no scene");
    if (!has("store", [](const nlohmann::json& v) { return v.is_object(); }))
        return Fail(error, "replay has no saved values");
    if (!has("services", [](const nlohmann::json& v) { return v == "scripted" || v == "desktop"; }))
        return Fail(error, "replay has no service form");
    // ReplaySessionSetup casts these numbers straight to enums, so the range is held to 0 to 2
    // here.
    auto inRange = [](const nlohmann::json& v) { return v.is_number_integer() && v >= 0 && v <= 2; };
    if (!has("ads", inRange) || !has("purchases", inRange)) return Fail(error, "replay has bad service answers");
    auto screen = [](const nlohmann::json& v) {
        if (!v.is_array() || v.size() != 2) return false;
        // Written as a negated range so that a NaN side, for which both comparisons are false, is
        // refused too.
        for (const auto& side : v)
            if (!side.is_number() || !(side.get<double>() >= 1 && side.get<double>() <= 16384)) return false;
        return true;
    };
    if (!has("screen", screen)) return Fail(error, "replay has a bad screen size");
    if (!has("clock_start_ticks", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no clock start");
    // A day away from UTC is no time zone: such a header never came from a clock.
    constexpr int64_t kLargestUtcOffset = 24 * 3600;
    // Optional, but when present it must be an integer from -86400 to 86400 seconds, both ends
    // included.
    if (h.contains("clock_utc_offset") &&
        !(h["clock_utc_offset"].is_number_integer() && h["clock_utc_offset"].get<int64_t>() >= -kLargestUtcOffset &&
          h["clock_utc_offset"].get<int64_t>() <= kLargestUtcOffset))
        return Fail(error, "replay has a bad UTC offset");
    if (h.contains("daily") && !h["daily"].is_string()) return Fail(error, "replay has a bad daily date");
    // Without a fixed step, each frame needs its recorded time. A replay of no frames passes, as
    // it has nothing to time.
    if (replay.fixedFrameSeconds <= 0 && replay.frames > 0 && replay.frameMicros.empty())
        return Fail(error, "replay has no frame times");
    return true;
}

SessionSetup ReplaySessionSetup(const ReplayData& replay, LogEcho echo) {
    const nlohmann::json& h = replay.header;
    SessionSetup setup;
    setup.seed = h["seed"].get<uint64_t>();
    setup.scene = h["scene"].get<std::string>();
    setup.storedValues = h["store"];
    setup.services.form = h["services"] == "desktop" ? ServiceForm::Desktop : ServiceForm::Scripted;
    setup.services.ads = static_cast<AdScript>(h["ads"].get<int>());
    setup.services.purchases = static_cast<PurchaseScript>(h["purchases"].get<int>());
    setup.screen = Vec2{h["screen"][0].get<float>(), h["screen"][1].get<float>()};
    setup.clockStartTicks = h["clock_start_ticks"].get<uint64_t>();
    // Older recordings have no offset; they had no daily button either.
    const auto offset = h.find("clock_utc_offset");
    // The offset and the daily date are the fields looked up with find, because the check lets a
    // header through without them.
    setup.utcOffsetSeconds = offset != h.end() && offset->is_number_integer() ? offset->get<int64_t>() : 0;
    const auto daily = h.find("daily");
    if (daily != h.end() && daily->is_string()) setup.dailyDate = daily->get<std::string>();
    setup.fixedFrames = replay.fixedFrameSeconds > 0;
    // The recording stores the step and the setup wants the rate: a step of 0.02 seconds gives 50
    // frames a second. With no fixed step, fps keeps its default.
    if (setup.fixedFrames) setup.fps = 1.0 / replay.fixedFrameSeconds;
    setup.echo = echo;
    setup.replay = &replay;
    return setup;
}

ReplayOutcome SimulateReplay(const ReplayData& replay, const ReplayRun& how) {
    ReplayOutcome outcome;
    SessionError error;
    SessionSetup setup = ReplaySessionSetup(replay, how.echo);
    setup.sound = ClipSound::LengthOnly;  // a re-simulation is heard by nobody
    std::unique_ptr<Session> session = BuildSession(setup, nullptr, error);
    // A recorded scene the game no longer has: nothing to play, nothing it came to.
    if (!session) {
        outcome.results = {{"score", 0.0}, {"shown_score", 0}, {"game_seconds", 0.0}, {"error", error.message}};
        return outcome;
    }
    World& world = session->world();
    // Declared after session, so it is destroyed first and its references into the session stay
    // valid.
    ReplayFrontEnd frontEnd(world, *session->feed(), how.stop);
    LoopSettings loop;
    int64_t frame = 0;
    size_t gameOvers = 0;
    loop.afterFrame = [&] {
        // The figures have taken this frame's part: a new finished run is a game over shown now.
        const size_t seen = session->figures().runs.size();
        // Overwritten on every frame, so only the last one counts. If the first run finishes at
        // frame 900 of 1000, this is true there and false again at frame 901.
        outcome.endsInGameOver = seen > gameOvers;
        gameOvers = seen;
        if (how.afterFrame) how.afterFrame(world, frame++);
        return false;  // the recording ends the loop when its frames run out
    };
    const auto start = std::chrono::steady_clock::now();
    outcome.frames = session->Run(frontEnd, loop);
    outcome.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Read after the loop, so a flag raised just as the last frame ended also marks the outcome as
    // stopped, even though every frame ran.
    outcome.stopped = how.stop && *how.stop;
    // Taken before atEnd, so the callback receives a filled outcome and nothing it does to the
    // session can change these figures. The session goes when this function returns, so callbacks
    // must not keep references to it or its world.
    outcome.results = ReplayResults(world, session->figures());
    if (how.atEnd) how.atEnd(*session, outcome);
    return outcome;
}

bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated) {
    // Compares exactly, with no tolerance for the score. A field the recording lacks counts as a
    // mismatch, while coins, shown score and game seconds are not compared.
    for (const char* field : {"score", "distance", "state_hash", "path_hash"})
        if (!recorded.contains(field) || recorded[field] != resimulated[field]) return false;
    return true;
}

}  // namespace qv
