#pragma once
// What the object pool tells an object it hands out. Both the track (turning
// chunks) and the pickups implement it, so it sits below both; it is a game
// type, not an engine one, so it stays out of platform/.

namespace qv {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    // Called each time the pool hands the object out, after it was placed and activated.
    virtual void OnObjectSpawn() = 0;
};

}  // namespace qv
