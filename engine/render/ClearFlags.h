#pragma once

#include <boost/describe/enum.hpp>

namespace engine {

// What a camera clears before it draws.
enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
BOOST_DESCRIBE_ENUM(ClearFlags, Skybox, SolidColor, Depth, Nothing)

}  // namespace engine
