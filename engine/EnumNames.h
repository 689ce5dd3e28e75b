#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <boost/preprocessor/seq/enum.hpp>
#include <boost/preprocessor/seq/for_each.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Enumerations whose names are read or written (data files, saved keys, logs) are described with
// Boost.Describe. ENGINE_ENUM declares such an enumeration and its description from one list, so
// that every name is written once and no table of names can drift from the enumeration:
//
//     ENGINE_ENUM(Medal, std::int32_t, (None)(Bronze)(Silver)(Gold))
//
// The enumerators are numbered from 0 in the order given. Where the numbers or names are saved,
// the list is part of the saved game: add at the end, never reorder or rename.
//
// BOOST_DESCRIBE_ENUM stops at 52 enumerators; the sequence form takes up to 256, which the disc
// identities need.
#define ENGINE_ENUM(E, Base, enumerators)                            \
    enum class E : Base { BOOST_PP_SEQ_ENUM(enumerators) };          \
    BOOST_DESCRIBE_ENUM_BEGIN(E)                                     \
    BOOST_PP_SEQ_FOR_EACH(ENGINE_ENUM_DESCRIBE_ONE, E, enumerators) \
    BOOST_DESCRIBE_ENUM_END(E)

#define ENGINE_ENUM_DESCRIBE_ONE(r, E, e) BOOST_DESCRIBE_ENUM_ENTRY(E, e)

namespace engine {

// The number of named enumerators.
template <class E>
inline constexpr int enumCount =
    static_cast<int>(boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value);

// The enumerator's name, or an empty view when the value has none.
template <class E> std::string_view enumNameOrEmpty(E value) {
    static_assert(boost::describe::has_describe_enumerators<E>::value, "describe the enumeration first");
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? std::string_view(name) : std::string_view();
}

// The name of an enumerator (for logs and saved keys), or its number when the value has no name.
template <class E> std::string enumName(E value) {
    const std::string_view name = enumNameOrEmpty(value);
    return !name.empty() ? std::string(name) : std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The enumerator of that exact name (case counts), or nothing.
template <class E> std::optional<E> enumFromName(std::string_view name) {
    static_assert(boost::describe::has_describe_enumerators<E>::value, "describe the enumeration first");
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!found && name == d.name) found = d.value;
    });
    return found;
}

}  // namespace engine
