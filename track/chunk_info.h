#pragma once
// The descriptor every chunk carries on its root: where the next chunk goes,
// whether it is a turning chunk, and the hook that populates it with an
// obstacle and pickups when it starts up.

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class ChunkObstacles;

// The way the runner turns on a turning chunk.
enum class TurnSide { Left, Right };

class ChunkInfo : public Behaviour {
public:
    // End marker where the next chunk is placed. Straight templates set it; a
    // turning template leaves it empty (the runner picks the exit) or presets it.
    Ref<GameObject> chunkEnd;
    // Whether this chunk shows its row of pickups; decided anew at start-up.
    bool spawnPickups = true;
    // Set in the template: turning chunks get no obstacle and no pickups.
    bool turningChunk = false;
    // The straight-on way out of a turning chunk; carried, never read.
    Ref<GameObject> forwardChunkEnd;
    // Exits of a turning chunk to the left and to the right.
    Ref<GameObject> leftChunkEnd;
    Ref<GameObject> rightChunkEnd;
    // The chunk's own obstacle placer, found at creation; empty when it has none.
    Ref<ChunkObstacles> obstacles;
    // The chunk's number in the run, set by the track generator that laid it
    // (-1: not laid by one). Its start-up draws from a sequence of that number.
    int pieceNumber = -1;
    // Non-turning chunks the obstacle count-down moves back when this turning chunk starts up:
    // set by the track generator that chose it, so that the turn counts after the start-ups
    // of the chunks chosen before it, whenever those come.
    int obstacleDelay = 0;

    // Creation: finds the chunk's own obstacle placer.
    void OnCreate() override;
    // Start-up: decides the pickups row, clears a template obstacle and lets the
    // obstacle pacing place an obstacle or the boss; a turning chunk only hides its row.
    void OnStart() override;

    // The pickup row's two steps of the start-up, for a pooled chunk that comes round again:
    // decides spawnPickups, then shows or hides the row (and adds air coins under hover).
    void DrawPickupRow();
    void ShowPickupRow();

    // The exit a turn to side leaves by: chunkEnd when it is set, else that side's exit;
    // nullptr when there is neither.
    GameObject* ExitFor(TurnSide side) const;
};

}  // namespace qv
