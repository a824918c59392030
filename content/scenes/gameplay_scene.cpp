#include "content/scenes/gameplay_scene.h"

#include "common/daily_run.h"
#include "common/object_names.h"
#include "content/hazards/hazards.h"
#include "content/hud/hud_objects.h"
#include "content/runner/camera_rig.h"
#include "content/runner/runner_object.h"
#include "content/track/chunk_templates.h"
#include "content/track/level_sets.h"
#include "platform/world.h"
#include "track/chunk_spawn_test.h"

namespace qv {

namespace {

void ApplyLook(World& world, const LevelLook& look) {
    RenderSettings& sky = world.renderSettings();
    sky.sky = look.sky;
    sky.horizon = look.horizon;
    sky.fog = look.fog;
    sky.fogStart = look.fogStart;
    sky.fogEnd = look.fogEnd;
}

// Turns the sky to the look of the level the track generator lays now, so a
// city change shows in the sky as the new chunks come into view.
class LevelSky : public Behaviour {
public:
    void OnFrame() override {
        const ChunkSpawnTest* track = ChunkSpawnTest::instance(world()).get();
        if (!track || track->level == shownLevel_) return;
        shownLevel_ = track->level;
        const auto& looks = LevelLooks();
        const int count = static_cast<int>(looks.size());
        ApplyLook(world(), looks[static_cast<size_t>(((shownLevel_ % count) + count) % count)]);
    }

private:
    int shownLevel_ = -1;
};

void BuildLight(World& world) {
    GameObject& sun = world.CreateObject("Sun");
    auto& light = sun.AddComponent<Light>();
    light.direction = {-0.35f, -1.0f, 0.45f};
    light.intensity = 1.0f;
    light.ambient = 0.5f;
    sun.AddComponent<LevelSky>();
}

void BuildTrackGenerator(World& world) {
    GameObject& track = world.CreateObject("TrackGenerator");
    auto& generator = track.AddComponent<ChunkSpawnTest>();
    generator.levelSets = LevelChunkPools();
}

}  // namespace

void BuildGamePlayScene(World& world) {
    // Before anything of the run draws a number: a daily run's track follows the day's seed.
    DailyRun::BeginRun(world);
    RegisterChunkTemplates(world);
    ApplyLook(world, LevelLooks().front());
    BuildLight(world);

    GameObject& hud = BuildHud(world);
    GameObject& runner = BuildRunner(world);
    BuildCameraRig(world, *runner.Find(object_name::kCameraTarget));
    BuildTrackGenerator(world);

    AddHazardContent(world, &hud);
    AddRunnerPowerUps(world, runner, &hud);
}

}  // namespace qv
