#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Marks the life of a scene object or component for weak references: the flag turns false when
// the thing is removed (or as soon as its destruction is asked for).
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() {
        if (flag_) *flag_ = false;
    }
    std::shared_ptr<const bool> watch() const {
        if (!flag_) flag_ = std::make_shared<bool>(true);
        return flag_;
    }
    void end() {
        if (flag_) *flag_ = false;
    }

private:
    mutable std::shared_ptr<bool> flag_;
};

// A weak reference to a SceneObject or a component: get() is null once the target is destroyed,
// so code may keep it across frames without fear of a dangling pointer.
//
//     engine::Ref<VoliskBehaviour> volisk = ...;
//     if (volisk) volisk->enterReadyToThrowState();
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) alive_ = target->lifeToken().watch();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        target_ = nullptr;
        alive_.reset();
    }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
