#pragma once
// A small run scene for the hazard tests: the track generator on test chunk
// templates that carry the real obstacle placer and pickup row, the hazard
// objects of the run scene (pacing, pickup chance, cities, alert banner), a
// run score and a stand-in for the runner that keeps up with the track.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/play_score.h"
#include "common/tags.h"
#include "content/hazards/hazards.h"
#include "platform/world.h"
#include "screens/alert_text.h"
#include "track/chunk_info.h"
#include "track/chunk_obstacles.h"
#include "track/chunk_spawn_test.h"
#include "track/city_markers.h"
#include "track/obstacle_handler.h"

namespace qv::testing {

class HazardTrackScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kLevels = 3;

    struct LaidChunk {
        Ref<GameObject> chunk;
        bool turning = false;
        bool switchedOn = false;  // active at the end of a frame: it starts up in the next
        bool started = false;
        std::string obstacle;  // name of what stood on it after its start-up, or empty
        Vec3 obstacleLocalPosition;
        float obstacleYaw = 0;
    };

    World world;
    ChunkSpawnTest* track = nullptr;
    ObstacleHandler* pacing = nullptr;
    CityMarkers* cities = nullptr;
    AlertText* alert = nullptr;
    PlayScore* score = nullptr;
    GameObject* player = nullptr;
    std::vector<LaidChunk> laid;

    explicit HazardTrackScene(uint64_t seed = 1, bool journey = false) : world(seed), cityJourney(journey) {}
    bool cityJourney = false;

    void Build() {
        AddTemplates();
        player = &world.CreateObject("Runner");
        player->SetTag(tag::kPlayer);
        world.Create(Template{"Score", [](GameObject& root) { root.AddComponent<PlayScore>(); }}, {},
                     Quat::Identity());
        AddHazardContent(world);
        world.Create(Template{"TrackGenerator",
                              [](GameObject& root) {
                                  auto& generator = root.AddComponent<ChunkSpawnTest>();
                                  for (int i = 0; i < kLevels; ++i)
                                      generator.levelSets.push_back(ChunkPools{{"TestStraight"}, {"TestTurn"}});
                              }},
                     {}, Quat::Identity());
        track = ChunkSpawnTest::instance(world).get();
        pacing = ObstacleHandler::instance(world).get();
        cities = CityMarkers::instance(world).get();
        alert = AlertText::instance(world).get();
        score = world.FindComponent<PlayScore>();
        // One chunk passes per frame here; keep arrivals and level changes out
        // of tests that do not drive the cities themselves.
        if (!cityJourney) cities->distanceToNextCity = 1e6f;
        Frame();
    }

    // One frame; the runner stand-in stays a few chunks ahead of the oldest so
    // the generator removes one chunk and lays one every frame.
    void Frame(bool followTrack = true) {
        if (followTrack && track && static_cast<int>(track->activeChunkQueue.size()) >= track->maxChunks)
            if (GameObject* ahead = track->activeChunkQueue[kFollowIndex].get())
                player->transform().SetPosition(ahead->transform().position());
        world.Frame(kFrame);
        Record();
    }

    // Non-turning chunks only, in the order they were laid (1-based numbers).
    std::vector<const LaidChunk*> Straights() const {
        std::vector<const LaidChunk*> out;
        for (const LaidChunk& c : laid)
            if (!c.turning && c.started) out.push_back(&c);
        return out;
    }
    // Numbers (1-based, among started non-turning chunks) that got an obstacle or the boss.
    std::vector<int> ObstacleNumbers() const {
        std::vector<int> out;
        auto straights = Straights();
        for (size_t i = 0; i < straights.size(); ++i)
            if (!straights[i]->obstacle.empty()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    // Turning chunks laid between two entries of laid (by their indices in laid).
    int TurnsBetween(size_t from, size_t to) const {
        int turns = 0;
        for (size_t i = from + 1; i < to; ++i) turns += laid[i].turning ? 1 : 0;
        return turns;
    }
    size_t LaidIndexOfStraight(int number) const {
        int seen = 0;
        for (size_t i = 0; i < laid.size(); ++i)
            if (!laid[i].turning && laid[i].started && ++seen == number) return i;
        return laid.size();
    }

private:
    // Eight chunks ahead of the oldest is past the removal distance even with a
    // turn in between (two turns never come this close).
    static constexpr size_t kFollowIndex = 8;

    void Record() {
        // Chunks switched on before this frame have had their start-up now (one laid far
        // ahead is switched on in the frame after it was laid).
        for (LaidChunk& c : laid) {
            if (c.started || !c.chunk) continue;
            if (!c.switchedOn) {
                c.switchedOn = c.chunk->activeSelf();
                continue;
            }
            c.started = true;
            auto* placer = c.chunk->GetComponent<ChunkObstacles>();
            if (placer && placer->currentObstacle) {
                c.obstacle = placer->currentObstacle->name();
                c.obstacleLocalPosition = placer->currentObstacle->transform().localPosition();
                c.obstacleYaw = placer->currentObstacle->transform().localEulerAngles().y;
            }
        }
        int fresh = track ? track->chunksLaid - recordedLaid_ : 0;
        for (int i = fresh; i > 0; --i) {
            const auto& queue = track->activeChunkQueue;
            GameObject* chunk = queue[queue.size() - static_cast<size_t>(i)].get();
            auto* info = chunk ? chunk->GetComponent<ChunkInfo>() : nullptr;
            LaidChunk entry;
            entry.chunk = chunk;
            entry.turning = info && info->turningChunk;
            entry.switchedOn = chunk && chunk->activeSelf();
            laid.push_back(entry);
        }
        recordedLaid_ = track ? track->chunksLaid : 0;
    }

    void AddTemplates() {
        world.templates().Add({"TestStraight", [](GameObject& root) {
                                   GameObject& end = root.world().CreateObject("End", &root);
                                   end.transform().SetLocalPosition({0, 0, 10});
                                   AddChunkHazardSlots(root);
                                   root.AddComponent<ChunkInfo>().chunkEnd = &end;
                               }});
        // A turn to the left only: its exit is preset, so the chain goes on by itself.
        world.templates().Add({"TestTurn", [](GameObject& root) {
                                   GameObject& exit = root.world().CreateObject("LeftExit", &root);
                                   exit.transform().SetLocalPosition({-5, 0, 5});
                                   exit.transform().SetLocalEulerAngles({0, -90, 0});
                                   auto& info = root.AddComponent<ChunkInfo>();
                                   info.turningChunk = true;
                                   info.leftChunkEnd = &exit;
                                   info.chunkEnd = &exit;
                               }});
    }

    int recordedLaid_ = 0;
};

}  // namespace qv::testing
