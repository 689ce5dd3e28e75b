#pragma once

#include "common/serialization/ValueTypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Zanvo::Common::Serialization {

class Value;
using ValueList = std::vector<Value>;
using Bytes = std::vector<std::uint8_t>;

// A map from string to value that keeps its members in insertion order, so text read and written
// again keeps its member order. Keys compare byte for byte, or ignoring ASCII letter case.
// Setting an existing key keeps its first position and spelling and takes the new value.
class ValueMap {
public:
    struct Entry;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    explicit ValueMap(bool ignoreCase = false) noexcept;
    ValueMap(std::initializer_list<std::pair<std::string, Value>> entries, bool ignoreCase = false);
    ValueMap(const ValueMap& other);
    ValueMap(ValueMap&& other) noexcept;
    ValueMap& operator=(const ValueMap& other);
    ValueMap& operator=(ValueMap&& other) noexcept;
    ~ValueMap();

    bool ignoreCase() const noexcept { return (indexAndCase_ & 1) != 0; }
    std::size_t size() const noexcept;
    bool empty() const noexcept;
    void reserve(std::size_t n);
    void clear();

    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    // The value under the key; a missing key is added with none.
    Value& operator[](std::string_view key);
    // The value under the key; a missing key raises std::out_of_range.
    const Value& at(std::string_view key) const;
    Value& Set(std::string_view key, Value value);
    Value& Set(std::string&& key, Value value);
    Value& Set(const char* key, Value value);
    bool Remove(std::string_view key);
    // Replaces the members with the entries in their order, as setting them one after another
    // would: a repeated key keeps its first place and spelling and takes the last value.
    void Assign(std::vector<Entry> entries);

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    friend bool operator==(const ValueMap& a, const ValueMap& b);

private:
    friend class Value;
    std::size_t IndexOf(std::string_view key) const;  // npos when missing
    std::size_t Hash(std::string_view key) const noexcept;
    bool KeyEquals(std::string_view a, std::string_view b) const noexcept;
    void RebuildIndex();
    void IndexInsert(std::size_t entryIndex);
    std::uint32_t* IndexSlots() const noexcept;  // null without an index
    std::uint32_t IndexSize() const noexcept;    // 0 without an index
    // Replaces the index by one of that many free slots and returns them.
    std::uint32_t* NewIndex(std::size_t slots);
    void DropIndex() noexcept;

    std::vector<Entry> entries_;
    // Open addressing over entry index + 1, built for larger maps. The index and the letter-case
    // flag share one word so that a map is no larger than a string, and every value of a tree (as
    // large as its largest kind) stays at 40 bytes: bit 0 is the flag, the rest points at a block
    // holding the number of slots and then the slots.
    std::uintptr_t indexAndCase_ = 0;
};

enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Char,     // one UTF-16 code unit
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    Decimal,
    String,   // UTF-8
    Bytes,
    Guid,
    DateTime,
    List,
    Map,
};

const char* ToString(ValueKind kind);

// One value of the tree that the readers produce and the writers take. The JSON reader produces
// only none, bool, 64-bit integers, doubles, strings, lists and maps; the BSON reader and the
// object serializer use the other kinds too. Copying, comparing and destroying a tree of any
// depth keep the stack flat: a tree built in code may be far deeper than any reader allows.
class Value {
public:
    using Variant = std::variant<std::monostate, bool, char16_t, std::int32_t, std::int64_t, std::uint64_t, float,
                                 double, Serialization::Decimal, std::string, Serialization::Bytes,
                                 Serialization::Guid, Serialization::DateTime, ValueList, ValueMap>;

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool v) noexcept : v_(v) {}
    Value(char16_t v) noexcept : v_(v) {}
    Value(std::int32_t v) noexcept : v_(v) {}
    Value(std::int64_t v) noexcept : v_(v) {}
    Value(std::uint64_t v) noexcept : v_(v) {}
    Value(float v) noexcept : v_(v) {}
    Value(double v) noexcept : v_(v) {}
    Value(const Serialization::Decimal& v) noexcept : v_(v) {}
    Value(std::string v) noexcept : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Serialization::Bytes v) noexcept : v_(std::move(v)) {}
    Value(const Serialization::Guid& v) noexcept : v_(v) {}
    Value(const Serialization::DateTime& v) noexcept : v_(v) {}
    Value(ValueList v) noexcept : v_(std::move(v)) {}
    Value(ValueMap v) noexcept : v_(std::move(v)) {}

    Value(const Value& other) {
        if (other.IsContainer()) {
            CopyTree(other);
        } else {
            v_ = other.v_;
        }
    }
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    ValueKind kind() const noexcept { return static_cast<ValueKind>(v_.index()); }
    bool IsNone() const noexcept { return v_.index() == 0; }
    bool IsList() const noexcept { return kind() == ValueKind::List; }
    bool IsMap() const noexcept { return kind() == ValueKind::Map; }
    bool IsString() const noexcept { return kind() == ValueKind::String; }
    // Any of the integer and floating-point kinds, decimal included.
    bool IsNumber() const noexcept;

    template <class T>
    bool Is() const noexcept { return std::holds_alternative<T>(v_); }
    template <class T>
    T& As() { return std::get<T>(v_); }
    template <class T>
    const T& As() const { return std::get<T>(v_); }
    template <class T>
    T* TryAs() noexcept { return std::get_if<T>(&v_); }
    template <class T>
    const T* TryAs() const noexcept { return std::get_if<T>(&v_); }

    ValueList& AsList() { return std::get<ValueList>(v_); }
    const ValueList& AsList() const { return std::get<ValueList>(v_); }
    ValueMap& AsMap() { return std::get<ValueMap>(v_); }
    const ValueMap& AsMap() const { return std::get<ValueMap>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }

    const Variant& variant() const noexcept { return v_; }
    Variant& variant() noexcept { return v_; }

    // Structural equality; kinds must match (the integer 1 is not the double 1.0).
    friend bool operator==(const Value& a, const Value& b);

private:
    bool IsContainer() const noexcept { return v_.index() >= static_cast<std::size_t>(ValueKind::List); }
    bool HasNestedContainers() const noexcept;
    void CopyTree(const Value& other);
    void ReleaseContainer() noexcept;
    void ReleaseIteratively() noexcept;

    // How deep destruction has gone on this thread: trees are destroyed recursively (fast) down
    // to a bounded depth, and below it flattened first so the stack cannot run out.
    static inline thread_local int destroyDepth_ = 0;
    static constexpr int RECURSIVE_DESTROY_DEPTH = 48;

    Variant v_;
};

struct ValueMap::Entry {
    std::string key;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
};

inline Value::~Value() {
    if (IsContainer()) ReleaseContainer();
}

inline void Value::ReleaseContainer() noexcept {
    if (++destroyDepth_ > RECURSIVE_DESTROY_DEPTH && HasNestedContainers()) ReleaseIteratively();
    v_.emplace<std::monostate>();
    --destroyDepth_;
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The old content may be a deep tree: take it out first and release it without recursion.
        Value old(std::move(*this));
        v_ = std::move(other.v_);
    }
    return *this;
}

inline Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}

inline Value& ValueMap::Set(const char* key, Value value) { return Set(std::string_view(key), std::move(value)); }
inline ValueMap::ValueMap(bool ignoreCase) noexcept : indexAndCase_(ignoreCase ? 1 : 0) {}
inline std::uint32_t* ValueMap::IndexSlots() const noexcept {
    auto* block = reinterpret_cast<std::uint32_t*>(indexAndCase_ & ~std::uintptr_t(1));
    return block ? block + 1 : nullptr;
}
inline std::uint32_t ValueMap::IndexSize() const noexcept {
    const std::uint32_t* slots = IndexSlots();
    return slots ? slots[-1] : 0;
}
inline void ValueMap::DropIndex() noexcept {
    delete[] reinterpret_cast<std::uint32_t*>(indexAndCase_ & ~std::uintptr_t(1));
    indexAndCase_ &= 1;
}
inline std::size_t ValueMap::size() const noexcept { return entries_.size(); }
inline bool ValueMap::empty() const noexcept { return entries_.empty(); }
inline ValueMap::iterator ValueMap::begin() { return entries_.begin(); }
inline ValueMap::iterator ValueMap::end() { return entries_.end(); }
inline ValueMap::const_iterator ValueMap::begin() const { return entries_.begin(); }
inline ValueMap::const_iterator ValueMap::end() const { return entries_.end(); }
inline ValueMap::ValueMap(ValueMap&& other) noexcept
    : entries_(std::move(other.entries_)), indexAndCase_(std::exchange(other.indexAndCase_, other.indexAndCase_ & 1)) {
    other.entries_.clear();
}
inline ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
    if (this != &other) {
        DropIndex();
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        indexAndCase_ = std::exchange(other.indexAndCase_, other.indexAndCase_ & 1);
    }
    return *this;
}
inline ValueMap::ValueMap(const ValueMap& other) : entries_(other.entries_), indexAndCase_(other.indexAndCase_ & 1) {
    if (other.IndexSize() != 0) RebuildIndex();
}
inline ValueMap& ValueMap::operator=(const ValueMap& other) {
    if (this != &other) *this = ValueMap(other);
    return *this;
}
inline ValueMap::~ValueMap() { DropIndex(); }

// UTF-8 text and UTF-16 code units, as the text forms of the library count characters.
namespace Utf {
// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t codePoint);
// Decodes the UTF-8 text into UTF-16 code units; malformed bytes become U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
}  // namespace Utf

// Base64 with padding, as in MIME without line breaks.
std::string ToBase64(const Bytes& bytes);
std::optional<Bytes> FromBase64(std::string_view text);

}  // namespace Zanvo::Common::Serialization
