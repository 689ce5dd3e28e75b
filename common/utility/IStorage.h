#pragma once

#include <any>
#include <string_view>
#include <typeinfo>

namespace Zanvo::Common::Utility {

// Named objects kept somewhere.
class IStorage {
public:
    virtual ~IStorage() = default;

    virtual void Save(std::string_view name, const std::any& obj) = 0;
    virtual std::any Load(const std::type_info& type, std::string_view name) = 0;
    virtual bool ItemExists(std::string_view name) const = 0;
    virtual void Delete(std::string_view name) = 0;
    virtual bool Revert(std::string_view name) = 0;
};

}  // namespace Zanvo::Common::Utility
