/*
 * Names the shop's tabs; the values double as the panel's tab numbers.
 */
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace menu {

enum class ShopTab : std::int32_t { Volisks = 0, Upgrades = 1 };
BOOST_DESCRIBE_ENUM(ShopTab, Volisks, Upgrades)

}  // namespace menu
