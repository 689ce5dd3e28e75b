#pragma once

#include "common/scheduling/Action.h"

#include <cstdint>

namespace Zanvo::Common {

// Scene-load notifications for the library's persistent objects; the owner calls
// NotifySceneLoaded after each scene load. Main thread only.
class SceneLoads {
public:
    using SubscriptionId = std::uint64_t;

    static SubscriptionId Subscribe(Action handler);
    static void Unsubscribe(SubscriptionId id);
    static void NotifySceneLoaded();
};

}  // namespace Zanvo::Common
