#include "session/save_identity.h"

#include <cstdint>
#include <random>

#include "common/saved_keys.h"
#include "platform/hex_text.h"
#include "platform/store.h"

namespace qv {

std::string SaveIdOf(const Store& store) { return store.GetString(key::kSaveId); }

std::string EnsureSaveId(Store& store) {
    std::string id = SaveIdOf(store);
    if (!id.empty()) return id;
    // Not the game's generator: the identity must not take a draw from the run.
    std::random_device device;
    const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    id = HexText(value);
    store.SetString(key::kSaveId, id);
    return id;
}

}  // namespace qv
