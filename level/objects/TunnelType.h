#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace level {

enum class TunnelType : std::int32_t { Loop = 0, PowerCurve = 1 };
BOOST_DESCRIBE_ENUM(TunnelType, Loop, PowerCurve)

}  // namespace level
