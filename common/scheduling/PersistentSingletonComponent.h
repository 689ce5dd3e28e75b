#pragma once

#include "common/scheduling/SceneLoads.h"

namespace Zanvo::Common {

// Base of a component that keeps one instance for the whole game: T derives from
// PersistentSingletonComponent<T>. The owner forwards the component's life: Awake when it is
// created, Start on its first frame, OnDestroy before it goes away; scene loads come through
// SceneLoads. Main thread only.
template <class T>
class PersistentSingletonComponent {
public:
    static T* instance() { return static_cast<T*>(s_instance); }
    static bool instanceExists() { return s_instance != nullptr; }

    // A second component made while an instance exists is refused (DestroyDuplicate); the
    // first one stays. Otherwise this becomes the instance and follows scene loads.
    void Awake() {
        if (s_instance != nullptr && s_instance != this) {
            DestroyDuplicate();
            return;
        }
        s_instance = this;
        KeepAcrossSceneLoads();
        OnPersistentSingletonAwake();
        OnAwakeOrSwitch();
        if (subscription_ == 0) {
            subscription_ = SceneLoads::Subscribe([this] { SceneLoaded(); });
        }
    }

    void Start() { started_ = true; }

    void OnDestroy() {
        Unsubscribe();
        if (s_instance == this) {
            s_instance = nullptr;
            OnPersistentSingletonDestroyed();
        }
    }

protected:
    PersistentSingletonComponent() = default;
    virtual ~PersistentSingletonComponent() {
        Unsubscribe();
        if (s_instance == this) {
            s_instance = nullptr;
        }
    }
    PersistentSingletonComponent(const PersistentSingletonComponent&) = delete;
    PersistentSingletonComponent& operator=(const PersistentSingletonComponent&) = delete;

    virtual void OnPersistentSingletonAwake() {}
    virtual void OnPersistentSingletonDestroyed() {}
    virtual void OnSceneSwitched() {}
    virtual void OnAwakeOrSwitch() {}
    // How the owner removes a refused duplicate's object, and keeps the instance's object
    // across scene loads.
    virtual void DestroyDuplicate() {}
    virtual void KeepAcrossSceneLoads() {}

private:
    void SceneLoaded() {
        // The scene load that created the instance comes before its first frame and is skipped.
        if (started_ && s_instance == this) {
            OnSceneSwitched();
            OnAwakeOrSwitch();
        }
    }

    void Unsubscribe() {
        if (subscription_ != 0) {
            SceneLoads::Unsubscribe(subscription_);
            subscription_ = 0;
        }
    }

    static inline PersistentSingletonComponent* s_instance = nullptr;
    SceneLoads::SubscriptionId subscription_ = 0;
    bool started_ = false;
};

}  // namespace Zanvo::Common
