/*
 * Keeps the name and type substitutions that reading and writing consult. The two Map overloads
 * check their arguments, then fill the tables: one written name per member, an ordered list of
 * read names per member, and one concrete type per abstract type. Name lookups try the type's own
 * entries, then, if asked, those of its bases depth first, and fall back to the member's own name.
 * When reading, each candidate name goes through FindKey against the parsed properties.
 */
#include "common/serialization/ZanvoSerializerMapping.h"

namespace Zanvo::Common::Serialization {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII capitals only, 'A' (65) to 'a' (97); other bytes, including those of UTF-8
        // letters, must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

const Value* FindKey(const ValueMap& map, std::string_view key, bool ignoreCase) {
    // An exact match wins over one that differs in case; with keys "ID" and "Id", asking for "Id"
    // returns the second. The scan below takes the first match in map order, and is skipped when
    // the map itself already ignores case.
    if (const Value* v = map.Find(key)) return v;
    if (ignoreCase && !map.ignoreCase()) {
        for (const auto& e : map) {
            if (EqualsIgnoreCase(e.key, key)) return &e.value;
        }
    }
    return nullptr;
}

ZanvoSerializerMapping& ZanvoSerializerMapping::Map(const TypeInfo* containingType, std::string_view memberName,
                                                    std::string_view serializedPropertyName, bool useWhenSerializing) {
    if (!containingType) throw ArgumentNullError("containingType");
    if (memberName.empty()) throw ArgumentError("Value cannot be null or empty.", "memberName");
    if (!containingType->FindMember(memberName)) {
        throw ArgumentError("Value does not match a public instance field or property in type.", "memberName");
    }
    if (serializedPropertyName.empty()) throw ArgumentError("Value cannot be null or empty.", "serializedPropertyName");
    Member member{containingType, std::string(memberName)};
    if (useWhenSerializing) {
        // Refused before either table is touched, so a duplicate written name leaves the mapping
        // as it was.
        if (serializeMemberMapping.count(member)) {
            throw ArgumentError("An item with the same key has already been added. Key: " + member.second, "");
        }
        serializeMemberMapping.emplace(member, std::string(serializedPropertyName));
    }
    // Read names add up in call order, which is the order they are tried. Mapping "Id" to "key"
    // and then to "old" with useWhenSerializing false writes "key" and reads "key", then "old",
    // then "Id".
    deserializeMemberMapping[member].emplace_back(serializedPropertyName);
    return *this;
}

ZanvoSerializerMapping& ZanvoSerializerMapping::Map(const TypeInfo* fromAbstractType, const TypeInfo* toConcreteType) {
    if (!fromAbstractType) throw ArgumentNullError("fromAbstractType");
    if (!toConcreteType) throw ArgumentNullError("toConcreteType");
    if (!toConcreteType->IsAssignableTo(*fromAbstractType)) {
        throw InvalidCastError("Cannot assign a " + toConcreteType->fullName + " to a " + fromAbstractType->fullName);
    }
    // A later binding for the same type replaces the earlier one.
    bindings[fromAbstractType] = toConcreteType;
    return *this;
}

const TypeInfo* ZanvoSerializerMapping::GetConcreteType(const TypeInfo* abstractType) const {
    const auto it = bindings.find(abstractType);
    // Follows one binding only: with A bound to B and B bound to C, asking for A gives B.
    return it == bindings.end() ? abstractType : it->second;
}

const std::string* ZanvoSerializerMapping::WriteNameOn(const TypeInfo* type, std::string_view memberName,
                                                       bool useMappingOfBaseTypes) const {
    const auto it = serializeMemberMapping.find(Member{type, std::string(memberName)});
    if (it != serializeMemberMapping.end()) return &it->second;
    if (useMappingOfBaseTypes) {
        for (const BaseInfo& b : type->bases) {
            // The first base in declaration order that yields a name wins, with its own bases
            // searched before the next sibling.
            if (const std::string* name = WriteNameOn(b.type(), memberName, true)) return name;
        }
    }
    return nullptr;
}

std::string ZanvoSerializerMapping::GetSerializedNameForMember(const TypeInfo* containingType, std::string_view memberName,
                                                               bool useMappingOfBaseTypes) const {
    if (const std::string* name = WriteNameOn(containingType, memberName, useMappingOfBaseTypes)) return *name;
    return std::string(memberName);
}

bool ZanvoSerializerMapping::ReadNamesOn(const TypeInfo* type, std::string_view memberName, const ValueMap& properties,
                                         const Value*& value, bool useMappingOfBaseTypes, bool ignoreCase) const {
    const auto it = deserializeMemberMapping.find(Member{type, std::string(memberName)});
    if (it != deserializeMemberMapping.end()) {
        for (const std::string& name : it->second) {
            if (const Value* v = FindKey(properties, name, ignoreCase)) {
                value = v;
                return true;
            }
        }
    }
    if (useMappingOfBaseTypes) {
        for (const BaseInfo& b : type->bases) {
            // Names mapped on the type itself are exhausted before a base is tried; `value` stays
            // untouched until a key is found.
            if (ReadNamesOn(b.type(), memberName, properties, value, true, ignoreCase)) return true;
        }
    }
    return false;
}

bool ZanvoSerializerMapping::TryGetValueForMember(const TypeInfo* containingType, std::string_view memberName,
                                                  const ValueMap& properties, const Value*& value,
                                                  bool useMappingOfBaseTypes, bool ignoreCase) const {
    if (!containingType) throw ArgumentNullError("containingType");
    if (ReadNamesOn(containingType, memberName, properties, value, useMappingOfBaseTypes, ignoreCase)) return true;
    // The member's own name is the last resort.
    value = FindKey(properties, memberName, ignoreCase);
    return value != nullptr;
}

}  // namespace Zanvo::Common::Serialization
