#include "session/save_identity.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "common/saved_keys.h"
#include "platform/store.h"

namespace qv {

std::string SaveIdOf(const Store& store) { return store.GetString(key::kSaveId); }

std::string EnsureSaveId(Store& store) {
    std::string id = SaveIdOf(store);
    if (!id.empty()) return id;
    // Not the game's generator: the identity must not take a draw from the run.
    std::random_device device;
    const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    id = text;
    store.SetString(key::kSaveId, id);
    return id;
}

}  // namespace qv
