#pragma once

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <vector>

namespace engine {

// The components of one type that a backend walks every frame, kept between frames: the
// engine's whole list is cast through again only when components come or go, not each frame.
template <class T> class ComponentList {
public:
    // What engine.findObjectsOfType<T>() gives: those not destroyed on active objects, in
    // creation order. Valid until the next call.
    const std::vector<T*>& live(const Engine& engine) {
        if (version_ != engine.componentsVersion()) {
            all_.clear();
            for (Component* c : engine.allComponents()) {
                if (T* t = componentCast<T>(c)) all_.push_back(t);
            }
            version_ = engine.componentsVersion();
        }
        live_.clear();
        for (T* t : all_) {
            if (!t->isDestroyed() && t->sceneObject().activeInHierarchy()) live_.push_back(t);
        }
        return live_;
    }

private:
    std::uint64_t version_ = 0;  // no engine's
    std::vector<T*> all_;
    std::vector<T*> live_;
};

}  // namespace engine
