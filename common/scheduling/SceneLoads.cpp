/*
 * Keeps scene-load handlers in one process-wide list and calls them in subscription order on each
 * notification.
 */
#include "common/scheduling/SceneLoads.h"

#include <utility>
#include <vector>

namespace Zanvo::Common {

namespace {

struct Subscriptions {
    std::vector<std::pair<SceneLoads::SubscriptionId, Action>> handlers;
    // Starts at 1, so 0 is free to mean "not subscribed", as PersistentSingletonComponent uses it.
    SceneLoads::SubscriptionId nextId = 1;
};

Subscriptions& All() {
    static Subscriptions subscriptions;
    return subscriptions;
}

}  // namespace

SceneLoads::SubscriptionId SceneLoads::Subscribe(Action handler) {
    auto& all = All();
    const SubscriptionId id = all.nextId++;
    all.handlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneLoads::Unsubscribe(SubscriptionId id) {
    std::erase_if(All().handlers, [id](const auto& entry) { return entry.first == id; });
}

void SceneLoads::NotifySceneLoaded() {
    // By id, not by copy: a handler may unsubscribe others (a destroyed object) while this runs.
    std::vector<SubscriptionId> ids;
    // A handler subscribed during this notification isn't in the list of ids and is first called
    // on the next one.
    for (const auto& entry : All().handlers) {
        ids.push_back(entry.first);
    }
    for (const SubscriptionId id : ids) {
        for (const auto& entry : All().handlers) {
            if (entry.first == id) {
                // The copy keeps the handler alive if it unsubscribes itself. The break matters
                // too, since the call may have changed the list being iterated.
                Action handler = entry.second;
                handler();
                break;
            }
        }
    }
}

}  // namespace Zanvo::Common
