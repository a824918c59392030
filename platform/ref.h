#pragma once
// Weak handles: a Ref<T> reads as empty once its target is destroyed, so no
// reference held across frames can dangle.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/assert.h"

namespace qv {

class World;

// Base of everything a handle can point at. Handles watch the object's
// lifetime token: it dies with the object, or, when the world recycles the
// object's storage, its generation moves on, so handles to the old object
// read empty while the storage serves a new one.
class Object {
public:
    // The token behind handles: alive while some object of that storage may
    // still use it; handles made at one generation are empty at any other.
    struct Lifetime {
        uint32_t generation = 0;
    };

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Made on first use; the world makes it when it makes the object.
    const std::shared_ptr<Lifetime>& lifetimeToken() const {
        if (!lifetime_) lifetime_ = std::make_shared<Lifetime>();
        return lifetime_;
    }

private:
    friend class World;
    // Takes the token away for the storage's next object; handles to this one read empty from now on.
    std::shared_ptr<Lifetime> RetireLifetime() {
        if (lifetime_) ++lifetime_->generation;
        return std::move(lifetime_);
    }
    void AdoptLifetime(std::shared_ptr<Lifetime> token) { lifetime_ = std::move(token); }

    mutable std::shared_ptr<Lifetime> lifetime_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (!target_) return;
        const std::shared_ptr<Object::Lifetime>& token = static_cast<const Object*>(target_)->lifetimeToken();
        alive_ = token;
        lifetime_ = token.get();
        generation_ = token->generation;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it was destroyed (or never set).
    T* get() const {
        return alive_.expired() || lifetime_->generation != generation_ ? nullptr : target_;
    }
    // Dereferencing an empty handle is a fault of the caller: test get() or the handle first.
    T* operator->() const {
        T* target = get();
        QV_ASSERT(target, "dereferenced an empty handle");
        return target;
    }
    T& operator*() const {
        T* target = get();
        QV_ASSERT(target, "dereferenced an empty handle");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<Object::Lifetime> alive_;
    // Read only while alive_ has not expired.
    const Object::Lifetime* lifetime_ = nullptr;
    uint32_t generation_ = 0;
};

// A handle to the same target seen as a derived class, or empty when it is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace qv
