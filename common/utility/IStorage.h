#pragma once

#include "common/serialization/TypeInfo.h"

#include <string_view>

namespace Zanvo::Common::Utility {

// Named objects kept somewhere. Objects pass as the serializer's references; a target's type
// says what Load creates.
class IStorage {
public:
    virtual ~IStorage() = default;

    virtual void Save(std::string_view name, Serialization::ConstRef obj) = 0;
    virtual void Load(Serialization::MutRef target, std::string_view name) = 0;
    virtual bool ItemExists(std::string_view name) const = 0;
    virtual void Delete(std::string_view name) = 0;
    virtual bool Revert(std::string_view name) = 0;

    template <class T>
    T Load(std::string_view name) {
        T out{};
        Load(Serialization::MutRef(out), name);
        return out;
    }
};

}  // namespace Zanvo::Common::Utility
