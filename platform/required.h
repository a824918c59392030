#pragma once
// Objects the content must provide, reached through their class-wide
// instance. A missing one is a content error, not a reason to stay quiet:
// Required logs one error line naming it (once per asking object) and the
// caller skips what needed it.

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/world.h"

namespace qv {

template <class T>
T* Required(const Behaviour& asking, const Ref<T>& instance, std::string_view what) {
    if (T* found = instance.get()) return found;
    asking.world().log().ErrorOnce("Missing required object: " + std::string(what), asking.gameObject().name());
    return nullptr;
}

}  // namespace qv
