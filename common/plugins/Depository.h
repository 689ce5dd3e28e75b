#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>

namespace Zanvo::Common::Plugins::DeviceUtility {

// Holds objects (typically callbacks) for native code, which can only carry a number: the ticket.
// Tickets start at 1 and only grow, so an old ticket never names a newer deposit; 0 stands for
// no deposit. Each ticket is answered at most once. Safe to use from any thread.
class Depository {
public:
    // Any object compared by address, used to find deposits again (a bridge clears its own).
    using Context = const void*;

    // 0 for an empty deposit, which is not stored.
    static std::int32_t CheckIn(std::any deposit, Context context = nullptr);
    // Removes and returns the deposit; none for 0, an unknown ticket or one already checked out.
    static std::optional<std::any> CheckOut(std::int32_t ticket);
    static std::map<std::int32_t, std::any> RemoveByContext(Context context);
    static void RemoveAll();
    // Deposits waiting to be checked out.
    static std::size_t Count();
};

}  // namespace Zanvo::Common::Plugins::DeviceUtility
