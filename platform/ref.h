#pragma once
// Weak handles: a Ref<T> reads as empty once its target is destroyed, so no
// reference held across frames can dangle.

#include <memory>
#include <type_traits>

#include "platform/assert.h"

namespace qv {

// Base of everything a handle can point at. The lifetime token dies with the
// object; handles watch it.
class Object {
public:
    Object() : lifetime_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<char>& lifetimeToken() const { return lifetime_; }

private:
    std::shared_ptr<char> lifetime_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_) alive_ = static_cast<const Object*>(target_)->lifetimeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it was destroyed (or never set).
    T* get() const { return alive_.expired() ? nullptr : target_; }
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
    std::weak_ptr<char> alive_;
};

// A handle to the same target seen as a derived class, or empty when it is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace qv
