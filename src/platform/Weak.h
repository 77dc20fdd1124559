// Weak<T>: a handle to a component or object that may be destroyed while the handle lives.
// It reads empty (nullptr) once its target's GameObject is destroyed, so a callback or a
// long-lived reference into an unloaded scene is a no-op instead of a dangling pointer.
#pragma once

#include <memory>

namespace platform {

// Token shared by a GameObject and every handle to it; expires when the object is destroyed.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target, const LifeToken& token) : target(target), token(token) {}
    // Any component or object: takes its owner's token.
    template <class U>
    requires requires(U* u) { u->lifeToken(); }
    Weak(U* u) : target(u), token(u ? u->lifeToken() : LifeToken{}) {}

    T* get() const { return token.expired() ? nullptr : target; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Weak(); }

private:
    T* target = nullptr;
    std::weak_ptr<const bool> token;
};

}  // namespace platform
