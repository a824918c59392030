/*
 * A single uniform draw indexes the shared name list; a missing or empty list creates nothing and
 * uses up no random number.
 */
#include "track/building_generator.h"

#include "platform/world.h"

namespace qv {

void BuildingGenerator::OnStart() {
    if (!buildings || buildings->empty()) return;
    const int pick = world().random().IntInclusive(0, static_cast<int>(buildings->size()) - 1);
    world().Create((*buildings)[static_cast<size_t>(pick)], transform().position(), transform().rotation(),
                   &gameObject());
}

}  // namespace qv
