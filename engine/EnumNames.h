#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>

#include <string>
#include <type_traits>

namespace engine {

// The name of an enumerator described with BOOST_DESCRIBE_ENUM (for logs and saved keys), or
// its number when the value has no name.
template <class E> std::string enumName(E value) {
    static_assert(boost::describe::has_describe_enumerators<E>::value, "describe the enumeration first");
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? std::string(name) : std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace engine
