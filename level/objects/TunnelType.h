/*
 * Names the two kinds of tunnel an entry can be.
 */
#pragma once

#include "engine/EnumNames.h"

#include <cstdint>

namespace level {

ENGINE_ENUM(TunnelType, std::int32_t, (Loop)(PowerCurve))

}  // namespace level
