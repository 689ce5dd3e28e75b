#pragma once

#include <functional>

namespace Zanvo::Common {

// An action without arguments: completion callbacks, progress actions, done-callbacks.
using Action = std::function<void()>;

}  // namespace Zanvo::Common
