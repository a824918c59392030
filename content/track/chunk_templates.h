#pragma once
// The chunk templates of every level (straight chunks, the three kinds of
// turning chunk, and the buildings beside the road), made of primitives.
//
// Chunk layout: origin at the start of the road, local z along it, x across,
// y up; the road is kRoadHalfWidth either side of x = 0 with its top at
// kRoadSurface. A straight chunk ends at z = kChunkLength. A turning chunk is
// a square junction of the same size with exits at x = -+kRoadHalfWidth,
// z = kChunkLength / 2, and a wall of buildings closing the way straight on.
//
// Every straight chunk gets the hazard content's obstacle slot and pickup
// row (AddChunkHazardSlots); turning chunks get none.

namespace qv {

class World;

// Registers every chunk and building template of every level (once per world).
void RegisterChunkTemplates(World& world);

}  // namespace qv
