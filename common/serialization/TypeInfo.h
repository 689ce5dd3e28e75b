/*
 * Turns C++ objects into Value trees and back through tables of function pointers, so callers can
 * work without knowing the static type. TypeOf<T>() builds the TypeInfo on first use, and
 * MakeTypeInfo wires in the Converter<T> chosen by template matching; a type that no converter
 * matches does not compile. Writing goes from toValue into Converter::ToValue and on through
 * members, elements and pointees. Reading goes through ConvertInto, which decides what a failed
 * conversion becomes. A context passed by reference carries the mapping and the current depth
 * through the recursion. For a base pointer to be written as its derived type, that type must have
 * been registered, which its first TypeOf call does.
 */
#pragma once

// Run-time descriptions of C++ types for the object serializer. Plain values, strings, the value
// types of ValueTypes.h, standard containers, optionals and smart pointers are known; structs and
// classes take part once described with Boost.Describe:
//
//     struct Player { std::string name; int level = 0; int Score() const; };
//     BOOST_DESCRIBE_STRUCT(Player, (), (name, level, Score))
//
// Public data members are the fields (written and read, in the described order); described public
// const member functions without parameters are read-only properties, written after the fields.
// Members listed with ZANVO_NON_SERIALIZED(Type, member, ...) are left out. Enumerations are
// written by name when described with BOOST_DESCRIBE_ENUM, else by number.

#include "common/serialization/Errors.h"
#include "common/serialization/Value.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <cmath>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zanvo::Common {
class JsonObject;
}

namespace Zanvo::Common::Serialization {

class ZanvoSerializerMapping;
struct TypeInfo;

// State while turning objects into value trees.
struct WriteContext {
    // Borrowed; null means that members are written under their own names.
    const ZanvoSerializerMapping* mapping = nullptr;
    // The number of containers and objects open around the current value. DepthGuard raises and
    // lowers it, so one context must not serve two conversions at the same time.
    int depth = 0;
};

// State while converting value trees into objects.
struct ReadContext {
    const ZanvoSerializerMapping* mapping = nullptr;
    // Applies to matching map keys with member names and to the temporary map made by CleanKeys.
    bool ignoreCase = true;
    // Covers conversions that report failure by returning false. Exceptions raised inside a
    // converter, such as too deep nesting or a map given for a list, still reach the caller.
    bool ignoreErrors = false;
    int depth = 0;
};

enum class TypeCategory : std::uint8_t {
    Primitive,   // bool, characters, integers, floating point
    String,
    Enum,
    Scalar,      // decimal, identifier, date-times, byte array: values with a text form
    Dynamic,     // a Value: whatever the tree holds
    Collection,  // a sequence that is not a dictionary
    Dictionary,
    Object,      // a described struct or class
    Nullable,    // std::optional
    Pointer,     // std::shared_ptr, std::unique_ptr
};

struct MemberInfo {
    // A view of the name constant generated by the description, which lasts as long as the
    // program.
    std::string_view name;
    bool isProperty = false;  // a getter: written, never read
    // A function rather than a pointer to the TypeInfo, so the member's type is described when
    // first asked for. A type that contains itself, such as a node with a list of nodes, would
    // otherwise re-enter its own initialisation in TypeOf.
    const TypeInfo* (*type)() = nullptr;
    // `object` must point to the type whose TypeInfo lists this member, even when the member is
    // inherited from a base.
    Value (*get)(const void* object, WriteContext& ctx) = nullptr;
    void (*set)(void* object, const Value& value, ReadContext& ctx) = nullptr;  // null for properties
};

struct BaseInfo {
    const TypeInfo* (*type)() = nullptr;
    // Takes a pointer to the derived object and gives the address of the base part, which can
    // differ under multiple inheritance.
    void* (*upcast)(void*) = nullptr;
};

struct TypeInfo {
    std::string name;      // short name, as in messages ("Int32", "Player")
    std::string fullName;  // with its namespace
    TypeCategory category = TypeCategory::Object;
    bool isAbstract = false;
    bool isPolymorphic = false;
    // Null for abstract types, like fromValue, create and destroy, because there is no complete
    // object to work on.
    Value (*toValue)(const void* object, WriteContext& ctx) = nullptr;
    // Converts the value into the object; a failure raises InvalidCastError naming the property
    // (when given), or stores the type's default with ReadContext::ignoreErrors.
    void (*fromValue)(void* object, const Value& value, ReadContext& ctx, std::string_view propertyName) = nullptr;
    void* (*create)() = nullptr;  // null when no instance can be made
    // Set together with create, and takes the very pointer that create returned. A pointer shifted
    // to a base would be cast to the wrong type here.
    void (*destroy)(void*) = nullptr;
    std::vector<MemberInfo> members;  // fields first, then properties; not-serialised ones left out
    // Used for casts and assignability. Inherited members are already part of `members`, so
    // writing and reading an object need no walk through the bases.
    std::vector<BaseInfo> bases;

    const MemberInfo* FindMember(std::string_view memberName) const;
    // The object as a pointer to the given base (or to itself), null when `base` is not one of its bases.
    void* UpcastTo(void* object, const TypeInfo& base) const;
    bool IsAssignableTo(const TypeInfo& base) const;
};

template <class T>
const TypeInfo& TypeOf();

// The type registered for a polymorphic object's dynamic type, if any.
const TypeInfo* FindRegisteredType(std::type_index dynamicType);
void RegisterType(std::type_index type, const TypeInfo* info);

// An object of any described type, for the virtual interfaces.
struct ConstRef {
    const void* object = nullptr;
    const TypeInfo* type = nullptr;

    ConstRef() = default;
    // Implicit, so any object of a known type can be passed directly. The reference borrows: a
    // ConstRef made from a temporary must not be kept beyond the full expression. The condition
    // stops a ConstRef from being wrapped in another one.
    template <class T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, ConstRef>, int> = 0>
    ConstRef(const T& value) : object(&value), type(&TypeOf<std::decay_t<T>>()) {}
    explicit operator bool() const { return object != nullptr && type != nullptr; }
};

// An object to read into; `type` also tells the readers what to create.
struct MutRef {
    void* object = nullptr;
    const TypeInfo* type = nullptr;

    MutRef() = default;
    // Binds to non-const lvalues. Without the exclusion of MutRef itself, copying a non-const
    // MutRef would prefer this template to the copy constructor and describe the reference instead
    // of its target.
    template <class T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, MutRef> && !std::is_const_v<T>, int> = 0>
    MutRef(T& value) : object(&value), type(&TypeOf<T>()) {}
    explicit operator bool() const { return object != nullptr && type != nullptr; }
};

// Lists members that are described but must not be serialised.
template <class T>
struct NonSerializedMembers {
    // The answer for types without a list; the macro below specialises the template.
    static bool Contains(std::string_view) { return false; }
};

// Turns one member into a quoted name with a trailing comma, an element of the array in the next
// macro.
#define ZANVO_NON_SERIALIZED_NAME(r, data, member) BOOST_PP_STRINGIZE(member),
// Place it at global scope, before anything asks for TypeOf of the type, since the specialisation
// must be seen before the template is used. The list counts for exactly the named type: a derived
// type that inherits the member needs its own entry. Names are compared with case, and one that
// matches no member has no effect.
#define ZANVO_NON_SERIALIZED(Type, ...)                                                                  \
    template <>                                                                                          \
    struct Zanvo::Common::Serialization::NonSerializedMembers<Type> {                                    \
        static bool Contains(std::string_view name) {                                                    \
            static const std::string_view names[] = {                                                    \
                BOOST_PP_SEQ_FOR_EACH(ZANVO_NON_SERIALIZED_NAME, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))}; \
            for (auto n : names)                                                                         \
                if (n == name) return true;                                                              \
            return false;                                                                                \
        }                                                                                                \
    };

namespace Detail {

// ---- helpers shared by the converters (TypeInfo.cpp) ----
std::string CastMessage(std::string_view propertyName, const Value& value, std::string_view typeName);
[[noreturn]] void ThrowCast(std::string_view propertyName, const Value& value, std::string_view typeName);
[[noreturn]] void ThrowTooDeep();
std::string Demangle(const char* mangled);
std::string ShortName(const std::string& fullName);

// The conversions below return false when the value does not apply; the content of `out` must then
// not be relied on.
bool ToInt64(const Value& v, std::int64_t& out);     // general conversion to a signed integer
bool ToUInt64(const Value& v, std::uint64_t& out);   // ... to an unsigned integer
bool ToDouble(const Value& v, double& out);          // ... to floating point
bool ToBool(const Value& v, bool& out);
bool ToChar(const Value& v, char16_t& out);
bool ToDecimal(const Value& v, Decimal& out);
bool ToStringValue(const Value& v, std::string& out);  // text of convertible values
bool ToGuid(const Value& v, Guid& out);
bool ToDateTime(const Value& v, DateTime& out);
bool ToDateTimeOffset(const Value& v, DateTimeOffset& out);
bool ToBytes(const Value& v, Bytes& out);
// A dictionary key in its text form.
std::string KeyText(const Value& key);
// Copies a tree, refusing one nested deeper than the limit allows from `depth`.
Value CopyChecked(const Value& v, int depth);
// The map with keys cleaned of characters outside a-z, A-Z, 0-9 and _ (see the object rule);
// returns null when every key is clean.
std::unique_ptr<ValueMap> CleanKeys(const ValueMap& map, bool ignoreCase);
// The value for a member, following the mapping's read names (see ZanvoSerializerMapping).
const Value* ValueForMember(const TypeInfo& type, std::string_view member, const ValueMap& map, const ReadContext& ctx,
                            bool useMappingOfBaseTypes);
// The view may refer to a buffer that the next call on the same thread overwrites, so use or copy
// the name before converting anything else.
std::string_view SerializedName(const TypeInfo& type, std::string_view member, const WriteContext& ctx,
                                bool useMappingOfBaseTypes);
// Creates an instance for an abstract or bound type through the mapping; raises when none can be made.
const TypeInfo& ConcreteTypeFor(const TypeInfo& type, const ReadContext& ctx);

// Counts one level of nesting for the lifetime of a scope, also when it is left by an exception.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) {
        if (++depth > MAX_NESTING_DEPTH) {
            // The destructor does not run for an object whose constructor throws, so the count is
            // put back by hand before raising.
            --depth;
            ThrowTooDeep();
        }
    }
    ~DepthGuard() { --depth; }
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct SequenceTraits : std::false_type {};
template <class T, class A>
struct SequenceTraits<std::vector<T, A>> : std::true_type {
    using Element = T;
    static void Add(std::vector<T, A>& c, T&& v) { c.push_back(std::move(v)); }
};
template <class T, class A>
struct SequenceTraits<std::deque<T, A>> : std::true_type {
    using Element = T;
    static void Add(std::deque<T, A>& c, T&& v) { c.push_back(std::move(v)); }
};
template <class T, class A>
struct SequenceTraits<std::list<T, A>> : std::true_type {
    using Element = T;
    static void Add(std::list<T, A>& c, T&& v) { c.push_back(std::move(v)); }
};
template <class T, class C, class A>
struct SequenceTraits<std::set<T, C, A>> : std::true_type {
    using Element = T;
    // A set drops repeated elements, so reading [1,1,2] leaves two of them; the sequences above
    // keep duplicates and order.
    static void Add(std::set<T, C, A>& c, T&& v) { c.insert(std::move(v)); }
};
template <class T, class H, class E, class A>
struct SequenceTraits<std::unordered_set<T, H, E, A>> : std::true_type {
    using Element = T;
    static void Add(std::unordered_set<T, H, E, A>& c, T&& v) { c.insert(std::move(v)); }
};

template <class T>
struct DictionaryTraits : std::false_type {};
template <class K, class V, class C, class A>
struct DictionaryTraits<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};
template <class K, class V, class H, class E, class A>
struct DictionaryTraits<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct PointerTraits : std::false_type {};
template <class T>
struct PointerTraits<std::shared_ptr<T>> : std::true_type {
    using Element = T;
    // `p` can point to a base part in the middle of the object, so the deleter ignores its
    // argument and hands `whole` to the destroy function of the concrete type. The base therefore
    // needs no virtual destructor for this pointer.
    static std::shared_ptr<T> Adopt(T* p, void* whole, void (*destroy)(void*)) {
        return std::shared_ptr<T>(p, [whole, destroy](T*) { destroy(whole); });
    }
};
template <class T>
struct PointerTraits<std::unique_ptr<T>> : std::true_type {
    using Element = T;
    static std::unique_ptr<T> Adopt(T* p, void*, void (*)(void*)) { return std::unique_ptr<T>(p); }
};

template <class T>
constexpr bool IsDescribedObject = boost::describe::has_describe_members<T>::value;
template <class T>
constexpr bool IsDescribedEnum = boost::describe::has_describe_enumerators<T>::value;

// Plain char is left out, so that it is converted as a character and not as a number.
template <class T>
constexpr bool IsSignedInt = std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>;
// bool and the character types are integral for the language but must not be read as numbers, so
// they are excluded one by one.
template <class T>
constexpr bool IsUnsignedInt = std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                               !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                               !std::is_same_v<T, char8_t> && !std::is_same_v<T, wchar_t>;

template <class T>
std::string TypeNameOf();

// Classes and enumerations get their demangled C++ name with its namespace; the built-in types
// have none and use the short name.
template <class T>
std::string FullTypeNameOf() {
    if constexpr (IsDescribedObject<T> || IsDescribedEnum<T> || std::is_class_v<T> || std::is_enum_v<T>) {
        return Demangle(typeid(T).name());
    } else {
        return TypeNameOf<T>();
    }
}

// The order of the tests matters: the byte array comes before the sequences, so it is called
// "Byte[]" and not a list. Names nest, so std::map<std::string, std::optional<int>> gives
// "Dictionary<String,Nullable<Int32>>". A smart pointer takes the name of what it points to, and
// types not listed fall back to their own name without namespace.
template <class T>
std::string TypeNameOf() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t>) return "Char";
    else if constexpr (std::is_same_v<T, signed char>) return "SByte";
    else if constexpr (std::is_same_v<T, unsigned char>) return "Byte";
    else if constexpr (std::is_same_v<T, short>) return "Int16";
    else if constexpr (std::is_same_v<T, unsigned short>) return "UInt16";
    else if constexpr (std::is_same_v<T, int>) return "Int32";
    else if constexpr (std::is_same_v<T, unsigned>) return "UInt32";
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) return "Int64";
    else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 8) return "UInt64";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else if constexpr (std::is_same_v<T, Decimal>) return "Decimal";
    else if constexpr (std::is_same_v<T, Guid>) return "Guid";
    else if constexpr (std::is_same_v<T, DateTime>) return "DateTime";
    else if constexpr (std::is_same_v<T, DateTimeOffset>) return "DateTimeOffset";
    else if constexpr (std::is_same_v<T, Bytes>) return "Byte[]";
    else if constexpr (std::is_same_v<T, Value>) return "Object";
    else if constexpr (IsOptional<T>::value) return "Nullable<" + TypeNameOf<typename T::value_type>() + ">";
    else if constexpr (SequenceTraits<T>::value) return "List<" + TypeNameOf<typename SequenceTraits<T>::Element>() + ">";
    else if constexpr (DictionaryTraits<T>::value)
        return "Dictionary<" + TypeNameOf<typename DictionaryTraits<T>::Key>() + "," +
               TypeNameOf<typename DictionaryTraits<T>::Mapped>() + ">";
    else if constexpr (PointerTraits<T>::value) return TypeNameOf<typename PointerTraits<T>::Element>();
    else return ShortName(Demangle(typeid(T).name()));
}

// ---- Converter<T>: ToValue, and FromValue returning false when the conversion does not apply ----

template <class T, class Enable = void>
struct Converter;

// Declared ahead because the converters of sequences and dictionaries call it for their parts. It
// adds the error policy that Converter::FromValue leaves open.
template <class T>
void ConvertInto(T& out, const Value& v, ReadContext& ctx, std::string_view propertyName);

template <class T>
Value ToValueOf(const T& v, WriteContext& ctx) {
    return Converter<T>::ToValue(v, ctx);
}

template <>
struct Converter<bool> {
    static Value ToValue(bool v, WriteContext&) { return Value(v); }
    static bool FromValue(bool& out, const Value& v, ReadContext&) { return ToBool(v, out); }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_same_v<T, char> || std::is_same_v<T, char16_t>>> {
    // The cast through the unsigned type prevents sign extension: a signed char holding 0xE9
    // becomes 0x00E9, where a direct cast would give 0xFFE9.
    static Value ToValue(T v, WriteContext&) { return Value(static_cast<char16_t>(static_cast<std::make_unsigned_t<T>>(v))); }
    static bool FromValue(T& out, const Value& v, ReadContext&) {
        char16_t c;
        if (!ToChar(v, c)) return false;
        if constexpr (std::is_same_v<T, char>) {
            // A char holds one byte, so a code unit above 255 is refused and not cut off.
            if (c > 0xFF) return false;
        }
        out = static_cast<T>(c);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<IsSignedInt<T>>> {
    static Value ToValue(T v, WriteContext&) {
        // Types up to 32 bits share the Int32 kind, so a short and an int give the same tree.
        if constexpr (sizeof(T) <= 4) return Value(static_cast<std::int32_t>(v));
        else return Value(static_cast<std::int64_t>(v));
    }
    static bool FromValue(T& out, const Value& v, ReadContext&) {
        std::int64_t i;
        if (!ToInt64(v, i)) return false;
        // ToInt64 checks the 64-bit range; this narrows it to the target. For a signed char, 127
        // is accepted and 128 refused.
        if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            i > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(i);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<IsUnsignedInt<T>>> {
    static Value ToValue(T v, WriteContext&) {
        // Each width takes a kind that holds its full range: 65535 fits Int32, 4294967295 needs
        // Int64, and 64-bit values need UInt64.
        if constexpr (sizeof(T) <= 2) return Value(static_cast<std::int32_t>(v));
        else if constexpr (sizeof(T) == 4) return Value(static_cast<std::int64_t>(v));
        else return Value(static_cast<std::uint64_t>(v));
    }
    static bool FromValue(T& out, const Value& v, ReadContext&) {
        std::uint64_t u;
        // ToUInt64 has already refused negative numbers, so the upper limit is the one left to
        // check. 256 for an unsigned char fails here.
        if (!ToUInt64(v, u) || u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Value ToValue(T v, WriteContext&) {
        if constexpr (std::is_same_v<T, float>) return Value(v);
        else return Value(static_cast<double>(v));
    }
    static bool FromValue(T& out, const Value& v, ReadContext&) {
        if constexpr (std::is_same_v<T, float>) {
            // A float value is taken as it is, without the detour through double.
            if (const float* f = v.TryAs<float>()) {
                out = *f;
                return true;
            }
        }
        double d;
        if (!ToDouble(v, d)) return false;
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct Converter<std::string> {
    static Value ToValue(const std::string& v, WriteContext&) { return Value(v); }
    static bool FromValue(std::string& out, const Value& v, ReadContext&) {
        // Null reads as empty text. ToStringValue refuses null, so without this test a null member
        // would raise a cast error.
        if (v.IsNone()) {
            out.clear();
            return true;
        }
        return ToStringValue(v, out);
    }
};

template <>
struct Converter<Decimal> {
    static Value ToValue(const Decimal& v, WriteContext&) { return Value(v); }
    static bool FromValue(Decimal& out, const Value& v, ReadContext&) { return ToDecimal(v, out); }
};
template <>
struct Converter<Guid> {
    static Value ToValue(const Guid& v, WriteContext&) { return Value(v); }
    static bool FromValue(Guid& out, const Value& v, ReadContext&) { return ToGuid(v, out); }
};
template <>
struct Converter<DateTime> {
    static Value ToValue(const DateTime& v, WriteContext&) { return Value(v); }
    static bool FromValue(DateTime& out, const Value& v, ReadContext&) { return ToDateTime(v, out); }
};
template <>
struct Converter<DateTimeOffset> {
    // Written as text, the form from which ToDateTimeOffset reads the offset back.
    static Value ToValue(const DateTimeOffset& v, WriteContext&) { return Value(v.ToString()); }
    static bool FromValue(DateTimeOffset& out, const Value& v, ReadContext&) { return ToDateTimeOffset(v, out); }
};
template <>
struct Converter<Bytes> {
    static Value ToValue(const Bytes& v, WriteContext&) { return Value(v); }
    static bool FromValue(Bytes& out, const Value& v, ReadContext&) {
        // As with strings, null gives an empty array and not an error.
        if (v.IsNone()) {
            out.clear();
            return true;
        }
        return ToBytes(v, out);
    }
};

template <>
struct Converter<Value> {
    // The tree is copied whole, and the copy is refused if its own levels added to those already
    // open exceed the limit. This keeps a ready-made subtree from slipping past the depth guards.
    static Value ToValue(const Value& v, WriteContext& ctx) { return CopyChecked(v, ctx.depth); }
    static bool FromValue(Value& out, const Value& v, ReadContext& ctx) {
        out = CopyChecked(v, ctx.depth);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static Value ToValue(T v, WriteContext&) {
        if constexpr (IsDescribedEnum<T>) {
            // A null default makes an unnamed value return null, which leads to the number below.
            if (const char* name = boost::describe::enum_to_string(v, nullptr)) return Value(std::string(name));
        }
        // A value without a name is written as its number, in text.
        if constexpr (std::is_signed_v<U>) return Value(std::to_string(static_cast<std::int64_t>(v)));
        else return Value(std::to_string(static_cast<std::uint64_t>(v)));
    }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) {
        if (const auto* s = v.TryAs<std::string>()) {
            if constexpr (IsDescribedEnum<T>) {
                bool found = false;
                boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto D) {
                    // mp_for_each has no early exit, so the flag skips the remaining enumerators
                    // once one has matched. Names are compared without regard to ASCII case.
                    if (found) return;
                    const std::string_view name = D.name;
                    if (name.size() != s->size()) return;
                    for (std::size_t i = 0; i < name.size(); ++i) {
                        char a = name[i], b = (*s)[i];
                        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
                        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
                        if (a != b) return;
                    }
                    out = D.value;
                    found = true;
                });
                return found;
            }
            return false;
        }
        // Kinds that ToInt64 would round or reinterpret are refused here: 1.6 must not become
        // enumerator 2, nor true become 1.
        if (v.kind() == ValueKind::Double || v.kind() == ValueKind::Float || v.kind() == ValueKind::Decimal ||
            v.kind() == ValueKind::Bool || v.kind() == ValueKind::Char) {
            return false;
        }
        std::int64_t n;
        if (!ToInt64(v, n)) return false;
        // A described enumeration accepts just the numbers of its enumerators, while one without a
        // description takes any number that converts. The exception is raised here and not in
        // ConvertInto, so its message carries no property name; with ignoreErrors the false result
        // lets ConvertInto store the default.
        if constexpr (IsDescribedEnum<T>) {
            bool defined = false;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto D) {
                if (static_cast<std::int64_t>(D.value) == n) defined = true;
            });
            if (!defined) {
                if (ctx.ignoreErrors) return false;
                throw InvalidCastError("Enum value not defined");
            }
        }
        out = static_cast<T>(n);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<IsOptional<T>::value>> {
    using E = typename T::value_type;
    // An empty optional becomes null, which ObjectToValue then leaves out of the object.
    static Value ToValue(const T& v, WriteContext& ctx) { return v ? Converter<E>::ToValue(*v, ctx) : Value(); }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) {
        if (v.IsNone()) {
            out.reset();
            return true;
        }
        // The inner value is built apart, so a failed conversion leaves `out` as it was. The
        // element type needs a default constructor.
        E e{};
        if (!Converter<E>::FromValue(e, v, ctx)) return false;
        out = std::move(e);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<SequenceTraits<T>::value && !std::is_same_v<T, Bytes>>> {
    using E = typename SequenceTraits<T>::Element;
    static Value ToValue(const T& v, WriteContext& ctx) {
        // One level for the list itself; elements that are containers add their own.
        DepthGuard guard(ctx.depth);
        ValueList list;
        list.reserve(v.size());
        for (const auto& e : v) list.push_back(Converter<E>::ToValue(e, ctx));
        return Value(std::move(list));
    }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) {
        if (v.IsNone()) {
            out = T{};
            return true;
        }
        // A map for a sequence is treated as a mistake in the shape of the data. It raises even
        // with ignoreErrors, where a plain text merely returns false.
        if (v.IsMap()) throw SerializationError("No suitable collection initializer found in " + TypeNameOf<T>());
        DepthGuard guard(ctx.depth);
        // Filled apart and moved at the end, so an exception in the middle leaves the caller's
        // collection unchanged.
        T result{};
        if (const auto* list = v.TryAs<ValueList>()) {
            for (const Value& item : *list) {
                E e{};
                // With ignoreErrors a bad element becomes a default and is not skipped:
                // ["1","x",3] read into a vector of int gives 1, 0, 3. Without it the first bad
                // element raises.
                ConvertInto(e, item, ctx, {});
                SequenceTraits<T>::Add(result, std::move(e));
            }
        } else if (const auto* bytes = v.TryAs<Bytes>()) {
            for (std::uint8_t b : *bytes) {
                E e{};
                // Each byte is offered as a number, so the bytes 1 and 2 fill a vector of int with
                // 1 and 2.
                ConvertInto(e, Value(static_cast<std::int32_t>(b)), ctx, {});
                SequenceTraits<T>::Add(result, std::move(e));
            }
        } else {
            return false;
        }
        out = std::move(result);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<DictionaryTraits<T>::value>> {
    using K = typename DictionaryTraits<T>::Key;
    using V = typename DictionaryTraits<T>::Mapped;
    static Value ToValue(const T& v, WriteContext& ctx) {
        DepthGuard guard(ctx.depth);
        ValueMap map;
        map.reserve(v.size());
        for (const auto& [key, value] : v) {
            Value k = Converter<K>::ToValue(key, ctx);
            // Map keys in the tree are text, so an int key 5 is stored as "5". The key converter
            // runs first so that enumerations appear by name.
            map.Set(KeyText(k), Converter<V>::ToValue(value, ctx));
        }
        return Value(std::move(map));
    }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) {
        if (v.IsNone()) {
            out = T{};
            return true;
        }
        if (v.IsList()) throw SerializationError("No suitable collection initializer found in " + TypeNameOf<T>());
        const auto* map = v.TryAs<ValueMap>();
        if (!map) return false;
        DepthGuard guard(ctx.depth);
        T result{};
        for (const auto& entry : *map) {
            K key{};
            // The key is converted from its text by the converter of its own type. With
            // ignoreErrors a key that fails becomes the default key, so several bad keys end in
            // one entry.
            ConvertInto(key, Value(entry.key), ctx, {});
            V value{};
            ConvertInto(value, entry.value, ctx, {});
            // Different texts can give the same key, as "1" and "01" do for int; the later entry
            // replaces the earlier one.
            result.insert_or_assign(std::move(key), std::move(value));
        }
        out = std::move(result);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<PointerTraits<T>::value>> {
    using E = typename PointerTraits<T>::Element;
    static Value ToValue(const T& v, WriteContext& ctx) {
        if (!v) return Value();
        if constexpr (std::is_polymorphic_v<E>) {
            // Written as what it is, when that type is known.
            if (typeid(*v) != typeid(E)) {
                // An unregistered dynamic type falls through to the declared type, so just the
                // members known for that type are written.
                if (const TypeInfo* dynamic = FindRegisteredType(std::type_index(typeid(*v)))) {
                    // dynamic_cast to void* gives the start of the most derived object. The
                    // function found casts from void* to that type, so the base address from get()
                    // could be wrong under multiple inheritance.
                    return dynamic->toValue(dynamic_cast<const void*>(v.get()), ctx);
                }
            }
        }
        // An abstract pointee can be written through its registered dynamic type alone; reaching
        // this point means none was found.
        if constexpr (std::is_abstract_v<E>) {
            throw SerializationError("Unsupported type.");
        } else {
            return Converter<E>::ToValue(*v, ctx);
        }
    }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) {
        if (v.IsNone()) {
            out.reset();
            return true;
        }
        const TypeInfo& declared = TypeOf<E>();
        // The mapping may put a derived type in place of the declared one. The choice comes before
        // anything is allocated, so a type that cannot be created raises with nothing to clean up.
        const TypeInfo& concrete = ConcreteTypeFor(declared, ctx);
        // No substitution: the object is built with its static type and no pointer adjustment. A
        // false result goes back to the caller, whose ConvertInto knows the property name for the
        // message.
        if (&concrete == &declared) {
            if constexpr (!std::is_abstract_v<E> && std::is_default_constructible_v<E>) {
                auto object = std::make_unique<E>();
                if (!Converter<E>::FromValue(*object, v, ctx)) return false;
                if constexpr (std::is_same_v<T, std::shared_ptr<E>>) out = std::shared_ptr<E>(std::move(object));
                else out = std::move(object);
                return true;
            }
            throw SerializationError("No suitable constructor for " + declared.fullName);
        }
        void* whole = concrete.create();
        try {
            // Until the pointer is adopted below, nothing owns `whole`, so a failure here has to
            // destroy it before passing the exception on. This route goes through ConvertInto for
            // the concrete type, so a mismatch raises here instead of returning false.
            concrete.fromValue(whole, v, ctx, {});
        } catch (...) {
            concrete.destroy(whole);
            throw;
        }
        // The upcast walks the described bases, so the concrete type must list the path to the
        // declared one in its description.
        out = PointerTraits<T>::Adopt(static_cast<E*>(concrete.UpcastTo(whole, declared)), whole, concrete.destroy);
        return true;
    }
};

template <class T>
Value ObjectToValue(const T& object, WriteContext& ctx);
template <class T>
bool ObjectFromValue(T& out, const Value& v, ReadContext& ctx);

template <class T>
struct Converter<T, std::enable_if_t<IsDescribedObject<T>>> {
    static Value ToValue(const T& v, WriteContext& ctx) { return ObjectToValue(v, ctx); }
    static bool FromValue(T& out, const Value& v, ReadContext& ctx) { return ObjectFromValue(out, v, ctx); }
};

// JsonObject is declared elsewhere; its converter lives in TypeInfo.cpp.
Value JsonObjectToValue(const JsonObject& o, WriteContext& ctx);
bool JsonObjectFromValue(JsonObject& out, const Value& v, ReadContext& ctx);
// An explicit specialisation, so JsonObject needs no description; with the class merely declared
// here, the work is done by the two functions above.
template <>
struct Converter<JsonObject> {
    static Value ToValue(const JsonObject& v, WriteContext& ctx) { return JsonObjectToValue(v, ctx); }
    static bool FromValue(JsonObject& out, const Value& v, ReadContext& ctx) { return JsonObjectFromValue(out, v, ctx); }
};

// The single place where a false result gets its meaning: the default value with ignoreErrors,
// otherwise an InvalidCastError with the property name and the type. The default replaces whatever
// `out` held. Exceptions from the converter pass through in both modes.
template <class T>
void ConvertInto(T& out, const Value& v, ReadContext& ctx, std::string_view propertyName) {
    if (Converter<T>::FromValue(out, v, ctx)) return;
    if (ctx.ignoreErrors) {
        out = T{};
        return;
    }
    ThrowCast(propertyName, v, TypeNameOf<T>());
}

// Matches const member functions without parameters. noexcept is part of the function type, so it
// needs its own specialisation. The result is decayed, so a getter returning a const reference is
// described by its value type.
template <class F>
struct GetterTraits : std::false_type {};
template <class R, class C>
struct GetterTraits<R (C::*)() const> : std::true_type {
    using Result = std::decay_t<R>;
};
template <class R, class C>
struct GetterTraits<R (C::*)() const noexcept> : std::true_type {
    using Result = std::decay_t<R>;
};

// Runs in three passes, data members, getters and bases, which puts fields before properties. The
// lambdas capture nothing and so become plain function pointers; the member pointer is a static
// constant of the descriptor type and is reached through decltype(D).
template <class T>
void DescribeMembers(TypeInfo& info) {
    using namespace boost::describe;
    boost::mp11::mp_for_each<describe_members<T, mod_public | mod_inherited>>([&](auto D) {
        using M = std::decay_t<decltype(std::declval<T&>().*D.pointer)>;
        // Leaves this lambda call, not the loop, so a single member is skipped.
        if (NonSerializedMembers<T>::Contains(D.name)) return;
        MemberInfo m;
        m.name = D.name;
        m.type = [] { return &TypeOf<M>(); };
        m.get = [](const void* object, WriteContext& ctx) -> Value {
            return Converter<M>::ToValue(static_cast<const T*>(object)->*decltype(D)::pointer, ctx);
        };
        // Hands the member name to ConvertInto so that a failure says which property it concerns.
        m.set = [](void* object, const Value& value, ReadContext& ctx) {
            ConvertInto(static_cast<T*>(object)->*decltype(D)::pointer, value, ctx, decltype(D)::name);
        };
        info.members.push_back(m);
    });
    boost::mp11::mp_for_each<describe_members<T, mod_public | mod_function | mod_inherited>>([&](auto D) {
        using P = std::remove_cv_t<decltype(D.pointer)>;
        // Other described functions, those with parameters or without const, are passed over
        // silently.
        if constexpr (GetterTraits<P>::value) {
            using R = typename GetterTraits<P>::Result;
            if (NonSerializedMembers<T>::Contains(D.name)) return;
            MemberInfo m;
            m.name = D.name;
            m.isProperty = true;
            m.type = [] { return &TypeOf<R>(); };
            m.get = [](const void* object, WriteContext& ctx) -> Value {
                // The getter is run during writing, so an exception it throws ends the whole
                // conversion.
                return Converter<R>::ToValue((static_cast<const T*>(object)->*decltype(D)::pointer)(), ctx);
            };
            info.members.push_back(m);
        }
    });
    boost::mp11::mp_for_each<describe_bases<T, mod_public>>([&](auto D) {
        using B = typename decltype(D)::type;
        BaseInfo b;
        b.type = [] { return &TypeOf<B>(); };
        // Two steps are needed: the void pointer must first become T* again, because the offset of
        // the base part is known from T alone.
        b.upcast = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        info.bases.push_back(b);
    });
}

template <class T>
Value ObjectToValue(const T& object, WriteContext& ctx) {
    // A chain of pointers that leads back to the same object ends here with the too-deep error
    // instead of recursing without end.
    DepthGuard guard(ctx.depth);
    const TypeInfo& info = TypeOf<T>();
    ValueMap map;
    map.reserve(info.members.size());
    for (const MemberInfo& m : info.members) {
        // The value is computed before the name is asked for. Nested objects ask for names as well
        // and share the buffer behind SerializedName, so the other order could store this value
        // under a nested member's name.
        Value v = m.get(&object, ctx);
        if (v.IsNone()) continue;  // members without a value are left out
        map.Set(SerializedName(info, m.name, ctx, m.isProperty), std::move(v));
    }
    return Value(std::move(map));
}

template <class T>
bool ObjectFromValue(T& out, const Value& v, ReadContext& ctx) {
    // Null resets an object held by value to its default and counts as success. A type without a
    // default constructor stays as it is.
    if (v.IsNone()) {
        if constexpr (std::is_default_constructible_v<T>) out = T{};
        return true;
    }
    const auto* map = v.TryAs<ValueMap>();
    if (!map) return false;
    DepthGuard guard(ctx.depth);
    const TypeInfo& info = TypeOf<T>();
    // Owns the cleaned map for the rest of the function, since the values found below point into
    // it. Null means that the keys were clean and the original map is used without a copy.
    std::unique_ptr<ValueMap> cleaned = CleanKeys(*map, ctx.ignoreCase);
    const ValueMap& source = cleaned ? *cleaned : *map;
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
        // Starts from a fresh object, so members without a key get their initial values and not
        // leftovers from an earlier read. A type that cannot be reset this way keeps its old
        // values for missing keys.
        out = T{};
    }
    for (const MemberInfo& m : info.members) {
        if (m.isProperty || !m.set) continue;
        // A missing key leaves the member alone, while a key holding null is still passed on. That
        // clears a string or an optional but is a cast error for an int, or 0 with ignoreErrors.
        if (const Value* value = ValueForMember(info, m.name, source, ctx, false)) m.set(&out, *value, ctx);
    }
    return true;
}

// The byte array is tested before the sequences so that it counts as a scalar. Anything not
// recognised, JsonObject included, is an object.
template <class T>
TypeCategory CategoryOf() {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) return TypeCategory::Primitive;
    else if constexpr (std::is_same_v<T, std::string>) return TypeCategory::String;
    else if constexpr (std::is_enum_v<T>) return TypeCategory::Enum;
    else if constexpr (std::is_same_v<T, Value>) return TypeCategory::Dynamic;
    else if constexpr (std::is_same_v<T, Decimal> || std::is_same_v<T, Guid> || std::is_same_v<T, DateTime> ||
                       std::is_same_v<T, DateTimeOffset> || std::is_same_v<T, Bytes>)
        return TypeCategory::Scalar;
    else if constexpr (IsOptional<T>::value) return TypeCategory::Nullable;
    else if constexpr (PointerTraits<T>::value) return TypeCategory::Pointer;
    else if constexpr (SequenceTraits<T>::value) return TypeCategory::Collection;
    else if constexpr (DictionaryTraits<T>::value) return TypeCategory::Dictionary;
    else return TypeCategory::Object;
}

template <class T>
TypeInfo MakeTypeInfo() {
    TypeInfo info;
    info.fullName = FullTypeNameOf<T>();
    info.name = TypeNameOf<T>();
    info.category = CategoryOf<T>();
    info.isAbstract = std::is_abstract_v<T>;
    info.isPolymorphic = std::is_polymorphic_v<T>;
    // Instantiating these functions for an abstract type would not compile, since they create or
    // assign whole objects. Its members and bases are still described below.
    if constexpr (!std::is_abstract_v<T>) {
        info.toValue = [](const void* object, WriteContext& ctx) { return Converter<T>::ToValue(*static_cast<const T*>(object), ctx); };
        info.fromValue = [](void* object, const Value& value, ReadContext& ctx, std::string_view propertyName) {
            ConvertInto(*static_cast<T*>(object), value, ctx, propertyName);
        };
        // A type without a default constructor can be written but keeps create and destroy null,
        // which ConcreteTypeFor turns into an error on reading through a pointer.
        if constexpr (std::is_default_constructible_v<T>) {
            info.create = []() -> void* { return new T(); };
            info.destroy = [](void* p) { delete static_cast<T*>(p); };
        }
    }
    if constexpr (IsDescribedObject<T>) DescribeMembers<T>(info);
    return info;
}

}  // namespace Detail

// The first call for a type builds and registers its description; later calls return the same
// address, which is why TypeInfo pointers can be compared for identity. Initialisation of a local
// static is thread-safe, so concurrent first calls wait for one result.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* const info = [] {
        // Kept on the heap and not deleted, so the description can still be used by destructors
        // that run at program exit.
        auto* made = new TypeInfo(Detail::MakeTypeInfo<T>());  // lives for the whole program
        // Types without virtual functions have no dynamic type to look up, so they stay out of the
        // table. A derived class appears there after its own first TypeOf call; describing its
        // base does not add it.
        if constexpr (std::is_polymorphic_v<T>) RegisterType(std::type_index(typeid(T)), made);
        return made;
    }();
    return *info;
}

}  // namespace Zanvo::Common::Serialization
