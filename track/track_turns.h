#pragma once
// The track as the runner sees it at a turn: the runner says which way it
// turned on which turning chunk, and the track generator in the scene picks
// the exit, goes on from it and gives back the new lane centre line. Both
// generators (ChunkSpawnTest and the pooled ChunkSpawner) implement it and
// register here, so the runner neither writes the track's state nor needs
// to know which generator lays the road.

#include <optional>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "track/chunk_info.h"

namespace qv {

// What a turn gives the runner.
struct TurnTaken {
    // The lane centre line of the road out: the chosen exit, where the track has it
    // after the turn (world units).
    Vec3 laneCenter;
};

class TrackTurns : public Behaviour {
public:
    // The scene's track generator; set at its creation or start-up, empty once it is destroyed.
    static const Ref<TrackTurns>& instance(const World& world) { return InstancesOf(world).Get<TrackTurns>(); }

    // The runner turned to side on chunk: the exit is the chunk's chunkEnd when set
    // beforehand, else that side's exit, which becomes chunkEnd; the track goes on from
    // it. Empty, and nothing changed, when the chunk has no such exit.
    virtual std::optional<TurnTaken> TakeTurn(ChunkInfo& chunk, TurnSide side) = 0;
};

}  // namespace qv
