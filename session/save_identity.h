#pragma once
// The save's identity: a random id kept with its progress. Every replay's header carries it, so
// a top-score entry is verified only by a run of this very save (replays/score_trust.h).

#include <string>

namespace qv {

class Store;

// The save's identity; "" when it has none yet.
std::string SaveIdOf(const Store& store);
// Gives the save an identity if it has none (a random 16 hex digits) and returns it.
std::string EnsureSaveId(Store& store);

}  // namespace qv
