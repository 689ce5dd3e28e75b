#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Zanvo::Plugins {

// Handlers called in the order they were added. Adding and removing may happen on any thread;
// raising calls a copy of the list, so a handler may add or remove handlers (the change shows
// from the next raise).
template <class... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    // The id removes the handler again; 0 for an empty handler, which is not added.
    int add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard guard(lock_);
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void remove(int id) {
        std::lock_guard guard(lock_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void raise(Args... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard guard(lock_);
            copy = handlers_;
        }
        for (const auto& entry : copy) entry.second(args...);
    }
    std::size_t size() const {
        std::lock_guard guard(lock_);
        return handlers_.size();
    }
    void clear() {
        std::lock_guard guard(lock_);
        handlers_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace Zanvo::Plugins
