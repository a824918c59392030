#pragma once
// The smallest scene that shows the track generator's rules: the generator on
// two test templates (a straight chunk 10 long, and a junction whose exit the
// runner chooses) and a stand-in for the runner that tests place by hand.

#include <string>

#include "common/tags.h"
#include "platform/store.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/chunk_spawn_test.h"
#include "track/city_markers.h"

namespace qv::testing {

class TrackScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kStraight = "TrackTestStraight";
    static constexpr const char* kJunction = "TrackTestJunction";

    explicit TrackScene(uint64_t seed = 1) : world(seed) {}

    World world;
    ChunkSpawnTest* track = nullptr;
    GameObject* runner = nullptr;
    CityMarkers* cities = nullptr;

    // Builds the scene; the generator's start-up runs in the first Frame().
    void Build(bool withCities = false) {
        world.templates().Add(Template{kStraight, [this](GameObject& root) {
                                           auto& info = root.AddComponent<ChunkInfo>();
                                           info.chunkEnd = &End(root, "End", {0, 0, 10}, 0);
                                       }});
        world.templates().Add(Template{kJunction, [this](GameObject& root) {
                                           auto& info = root.AddComponent<ChunkInfo>();
                                           info.turningChunk = true;
                                           info.leftChunkEnd = &End(root, "LeftEnd", {-5, 0, 5}, -90);
                                           info.rightChunkEnd = &End(root, "RightEnd", {5, 0, 5}, 90);
                                       }});
        runner = &world.CreateObject("Runner");
        runner->SetTag(tag::kPlayer);
        if (withCities) {
            GameObject& object = world.Create(
                Template{"Cities", [](GameObject& root) { root.AddComponent<CityMarkers>(); }}, {}, Quat::Identity());
            cities = object.GetComponent<CityMarkers>();
            cities->distanceToNextCity = 1000;  // far from any announcement or level change
        }
        GameObject& generator = world.Create(Template{"TrackGenerator",
                                                      [](GameObject& root) {
                                                          root.AddComponent<ChunkSpawnTest>().levelSets = {
                                                              ChunkPools{{kStraight}, {kJunction}}};
                                                      }},
                                             {}, Quat::Identity());
        track = generator.GetComponent<ChunkSpawnTest>();
    }

    void Frame() { world.Frame(kFrame); }

    int InPlay() const { return static_cast<int>(track->activeChunkQueue.size()); }
    GameObject& Newest() const { return *track->activeChunkQueue.back(); }
    GameObject& Oldest() const { return *track->activeChunkQueue.front(); }
    static bool IsJunction(const GameObject& chunk) { return chunk.name() == kJunction; }

    // Runs until the chain waits at a junction, with the runner far enough
    // along that one chunk goes and one comes every frame; then the runner
    // steps back onto the oldest chunk so nothing more is removed. Returns the
    // number of chunks laid, or 0 when no junction came within the frame limit.
    int RunToJunction(int frameLimit = 200) {
        for (int i = 0; i < frameLimit; ++i) {
            if (track->activeChunkQueue.size() > kFollowIndex)
                runner->transform().SetPosition(track->activeChunkQueue[kFollowIndex]->transform().position());
            Frame();
            if (InPlay() && IsJunction(Newest())) {
                runner->transform().SetPosition(Oldest().transform().position());
                return track->chunksLaid;
            }
        }
        return 0;
    }

private:
    // Six chunks ahead of the oldest is 60 units: past the removal distance.
    static constexpr size_t kFollowIndex = 6;

    GameObject& End(GameObject& root, const std::string& name, const Vec3& at, float yaw) {
        GameObject& marker = world.CreateObject(name, &root);
        marker.transform().SetLocalPosition(at);
        marker.transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
        return marker;
    }
};

}  // namespace qv::testing
