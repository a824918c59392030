#include "content/pooled/pooled_run_scene.h"

#include "common/object_names.h"

#include "content/runner/camera_rig.h"
#include "content/track/chunk_templates.h"
#include "content/hazards/hazards.h"
#include "content/hud/hud_objects.h"
#include "content/track/level_sets.h"
#include "content/runner/runner_object.h"
#include "content/tuning.h"
#include "platform/world.h"
#include "track/chunk_spawner.h"
#include "track/object_pooler.h"

namespace qv {

namespace {

// Pool sizes. A pool hands out its objects in rotation whether or not they are
// in use, so the straight pool outnumbers the straights the queue can hold: up
// to 25 before deletion starts, plus the ten or so a turn lays at once and
// those laid in the 2 s after it, when nothing is deleted (about 45 at the top
// speed). A turning chunk comes round only after the runner has taken the
// turns of the others, so it is behind the runner then; a few more than the
// turns one queue can hold keep the road behind whole.
constexpr int kStraightPoolSize = 64;
constexpr int kTurnPoolSize = 8;

void ApplyFirstLevelLook(World& world) {
    const LevelLook& look = LevelLooks().front();
    RenderSettings& sky = world.renderSettings();
    sky.sky = look.sky;
    sky.horizon = look.horizon;
    sky.fog = look.fog;
    sky.fogStart = look.fogStart;
    sky.fogEnd = look.fogEnd;
}

void BuildLight(World& world) {
    GameObject& sun = world.CreateObject("Sun");
    auto& light = sun.AddComponent<Light>();
    light.direction = {-0.35f, -1.0f, 0.45f};
    light.intensity = 1.0f;
    light.ambient = 0.5f;
}

void BuildPooledTrack(World& world) {
    GameObject& pooler = world.CreateObject("ObjectPooler");
    pooler.AddComponent<ObjectPooler>().pools = {
        {ChunkSpawner::kStraightTag, kPooledStraightTemplate, kStraightPoolSize},
        {ChunkSpawner::kTurnTag, kPooledTurnTemplate, kTurnPoolSize},
    };
    GameObject& track = world.CreateObject("ChunkSpawner");
    track.AddComponent<ChunkSpawner>().chunkLength = tuning::kChunkLength;
}

}  // namespace

void BuildPooledRunScene(World& world) {
    RegisterChunkTemplates(world);
    RegisterPooledChunkTemplates(world);
    ApplyFirstLevelLook(world);
    BuildLight(world);

    GameObject& hud = BuildHud(world);
    GameObject& runner = BuildRunner(world);
    BuildCameraRig(world, *runner.Find(object_name::kCameraTarget));
    BuildPooledTrack(world);

    AddHazardContent(world, &hud, /*withCities=*/false);
    AddRunnerPowerUps(world, runner, &hud);
}

}  // namespace qv
