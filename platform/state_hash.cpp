/*
 * Folds the state of the visited objects, then the world's time, into one 64-bit number. Order
 * counts: the same objects visited in another order, or the same world at another time, give
 * another hash.
 */
#include "platform/state_hash.h"

#include <cstring>

#include "platform/world.h"

namespace qv {

namespace {

struct Fnv {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    // The terminating zero is hashed too and marks where a text ends: name "ab" with tag "c"
    // differs from name "a" with tag "bc".
    void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 hash alike
        Bytes(&f, sizeof f);
    }
    void Vector(const Vec3& v) { Float(v.x); Float(v.y); Float(v.z); }
};

}  // namespace

uint64_t HashWorldState(World& world) {
    Fnv hash;
    world.VisitObjects([&](GameObject& o) {
        if (o.drawnOnly()) return;
        hash.Text(o.name());
        hash.Text(o.tag());
        unsigned char active = o.activeSelf() ? 1 : 0;
        hash.Bytes(&active, 1);
        hash.Vector(o.transform().localPosition());
        Quat q = o.transform().localRotation();
        // Rotations are compared by component, so q and -q hash differently although they turn an
        // object alike.
        hash.Float(q.x); hash.Float(q.y); hash.Float(q.z); hash.Float(q.w);
    });
    double t = world.time().time();
    hash.Bytes(&t, sizeof t);
    return hash.value;
}

}  // namespace qv
