#pragma once

#include "common/serialization/TypeInfo.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zanvo::Common::Serialization {

// Renames members for reading and writing, and binds abstract types to the concrete types to create.
class ZanvoSerializerMapping {
public:
    // A member: its containing type and its name.
    using Member = std::pair<const TypeInfo*, std::string>;

    // Adds a name accepted for the member when reading; with `useWhenSerializing` it also becomes
    // the name written (a second such mapping for the member is refused).
    ZanvoSerializerMapping& Map(const TypeInfo* containingType, std::string_view memberName,
                                std::string_view serializedPropertyName, bool useWhenSerializing = true);
    template <class T>
    ZanvoSerializerMapping& Map(std::string_view memberName, std::string_view serializedPropertyName,
                                bool useWhenSerializing = true) {
        return Map(&TypeOf<T>(), memberName, serializedPropertyName, useWhenSerializing);
    }

    // Objects read for the abstract type are created as the concrete type, which must derive from it
    // (InvalidCastError "Cannot assign a <concrete> to a <abstract>" otherwise).
    ZanvoSerializerMapping& Map(const TypeInfo* fromAbstractType, const TypeInfo* toConcreteType);
    template <class Abstract, class Concrete>
    ZanvoSerializerMapping& Bind() {
        static_assert(std::is_base_of_v<Abstract, Concrete> || std::is_same_v<Abstract, Concrete>,
                      "the concrete type must derive from the abstract one");
        return Map(&TypeOf<Abstract>(), &TypeOf<Concrete>());
    }

    // The bound concrete type, or the type itself.
    const TypeInfo* GetConcreteType(const TypeInfo* abstractType) const;
    std::string GetSerializedNameForMember(const TypeInfo* containingType, std::string_view memberName,
                                           bool useMappingOfBaseTypes) const;
    // The first mapped read name present in `properties` (a present key with no value counts), else
    // the member's own name; false when none is present. `ignoreCase` also matches keys ignoring case.
    bool TryGetValueForMember(const TypeInfo* containingType, std::string_view memberName, const ValueMap& properties,
                              const Value*& value, bool useMappingOfBaseTypes, bool ignoreCase = false) const;

    std::map<Member, std::vector<std::string>> deserializeMemberMapping;
    std::map<Member, std::string> serializeMemberMapping;
    std::map<const TypeInfo*, const TypeInfo*> bindings;

private:
    const std::string* WriteNameOn(const TypeInfo* type, std::string_view memberName, bool useMappingOfBaseTypes) const;
    bool ReadNamesOn(const TypeInfo* type, std::string_view memberName, const ValueMap& properties, const Value*& value,
                     bool useMappingOfBaseTypes, bool ignoreCase) const;
};

// Finds the key in the map, ignoring ASCII letter case when asked even if the map compares exactly.
const Value* FindKey(const ValueMap& map, std::string_view key, bool ignoreCase);

}  // namespace Zanvo::Common::Serialization
