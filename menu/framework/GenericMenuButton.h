#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace menu {

// The four on-screen buttons the menu camera shares between all stations.
enum class GenericMenuButton : std::int32_t { None = 0, Back = 1, ArrowLeft = 2, ArrowRight = 3, Home = 4 };
BOOST_DESCRIBE_ENUM(GenericMenuButton, None, Back, ArrowLeft, ArrowRight, Home)

const char* genericMenuButtonName(GenericMenuButton button);

}  // namespace menu
