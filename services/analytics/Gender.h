/*
 * Fixes the 32-bit number behind each gender, -1 meaning unknown.
 */
#pragma once

#include <cstdint>

namespace Zanvo::Common::FlurryAnalytics {

enum class Gender : std::int32_t { Unknown = -1, Female = 0, Male = 1 };

}  // namespace Zanvo::Common::FlurryAnalytics
