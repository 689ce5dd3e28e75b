/*
 * Keeps deposits in one process-wide map, ordered by ticket and guarded by one mutex that every
 * operation holds while it touches the map. CheckIn moves an object in and hands back its ticket;
 * CheckOut or one of the removal calls later takes it out again. The ticket counter lives beside
 * the map and is changed only by CheckIn.
 */
#include "common/plugins/Depository.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace Zanvo::Common::Plugins::DeviceUtility {

namespace {

struct Deposit {
    Depository::Context context;
    std::any deposit;
};

struct Store {
    std::mutex lock;
    std::map<std::int32_t, Deposit> sharedStore;
    std::int32_t nextTicket = 1;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

std::int32_t Depository::CheckIn(std::any deposit, Context context) {
    if (!deposit.has_value()) return 0;
    Store& s = store();
    std::lock_guard guard(s.lock);
    // Wrapping round would hand out 0 and then tickets that may still be waiting.
    if (s.nextTicket == INT32_MAX) throw std::overflow_error("Depository: no tickets left to issue");
    // Two deposits in a fresh store get 1 and 2. The check above runs before the increment, so the
    // counter cannot overflow.
    const std::int32_t ticket = s.nextTicket++;
    s.sharedStore.emplace(ticket, Deposit{context, std::move(deposit)});
    return ticket;
}

std::optional<std::any> Depository::CheckOut(std::int32_t ticket) {
    if (ticket == 0) return std::nullopt;
    Store& s = store();
    std::lock_guard guard(s.lock);
    const auto found = s.sharedStore.find(ticket);
    if (found == s.sharedStore.end()) return std::nullopt;
    // Moved out before the erase destroys the entry. Both happen under the lock, so of two threads
    // with the same ticket only one gets the deposit.
    std::any deposit = std::move(found->second.deposit);
    s.sharedStore.erase(found);
    return deposit;
}

std::map<std::int32_t, std::any> Depository::RemoveByContext(Context context) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    std::map<std::int32_t, std::any> removed;
    // With tickets 1 and 3 under one context and 2 under another, removing the first returns 1 and
    // 3 and leaves 2. A null context matches the deposits checked in without one.
    for (auto it = s.sharedStore.begin(); it != s.sharedStore.end();) {
        if (it->second.context == context) {
            removed.emplace(it->first, std::move(it->second.deposit));
            it = s.sharedStore.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

void Depository::RemoveAll() {
    Store& s = store();
    std::lock_guard guard(s.lock);
    // The counter is left alone, so tickets issued earlier stay unknown afterwards.
    s.sharedStore.clear();
}

std::size_t Depository::Count() {
    Store& s = store();
    std::lock_guard guard(s.lock);
    return s.sharedStore.size();
}

}  // namespace Zanvo::Common::Plugins::DeviceUtility
