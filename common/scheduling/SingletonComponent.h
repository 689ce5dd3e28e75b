#pragma once

#include "common/scheduling/SchedulingLog.h"
#include "common/scheduling/TypeName.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Zanvo::Common {

// Base of a component of which one is expected to live at a time: T derives from
// SingletonComponent<T>. Every live component of the type is known, so instance finds it
// without a search of the scene. Main thread only.
template <class T>
class SingletonComponent {
public:
    // The one live component; logs an error and gives null when there is none or several.
    static T* instance() { return Find(true); }
    // The same, silent when there is none.
    static T* instanceOptional() { return Find(false); }

protected:
    SingletonComponent() { Live().push_back(this); }
    ~SingletonComponent() {
        std::erase(Live(), this);
        if (s_cached == this) {
            s_cached = nullptr;
        }
    }
    SingletonComponent(const SingletonComponent&) = delete;
    SingletonComponent& operator=(const SingletonComponent&) = delete;

private:
    static std::vector<SingletonComponent*>& Live() {
        static std::vector<SingletonComponent*> live;
        return live;
    }

    static T* Find(bool logMissing) {
        if (s_cached == nullptr) {
            const auto& live = Live();
            if (live.size() == 1) {
                s_cached = live.front();
            } else if (live.size() > 1) {
                SchedulingLog::Error("Requested singleton of type " + ShortTypeName(typeid(T)) + " has " +
                                     std::to_string(live.size()) + "instances.");
                return nullptr;
            } else {
                if (logMissing) {
                    SchedulingLog::Error("Requested singleton of type " + ShortTypeName(typeid(T)) + " not found.");
                }
                return nullptr;
            }
        }
        return static_cast<T*>(s_cached);
    }

    static inline SingletonComponent* s_cached = nullptr;
};

}  // namespace Zanvo::Common
