#pragma once

#include "engine/TypeOffsetTable.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast<T*> of a component, with the answer remembered per dynamic type: the game asks
// its scene for components by type every frame, and a failing dynamic_cast walks the whole
// class hierarchy every time. The offset from one base to another is fixed by the complete
// object's type, so one lookup answers for every object of that type.
template <class T, class From> T* componentCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<T, From>) {
        return from;
    } else {
        if (from == nullptr) return nullptr;
        constexpr std::ptrdiff_t NOT_ONE = PTRDIFF_MIN;
        thread_local TypeOffsetTable offsets;
        const std::type_info* type = &typeid(*from);
        std::ptrdiff_t offset = 0;
        if (!offsets.find(type, offset)) {
            T* cast = dynamic_cast<T*>(from);
            offset = cast != nullptr ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from) : NOT_ONE;
            offsets.insert(type, offset);
        }
        if (offset == NOT_ONE) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(from) + offset);
    }
}

}  // namespace engine
