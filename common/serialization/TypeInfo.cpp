/*
 * Supplies the non-template half of the object serializer: lookups over type descriptions, a
 * process-wide table from dynamic C++ types to those descriptions, and the loose conversions
 * between kinds of Value. The conversions share one contract, true with `out` filled or false when
 * the kind, text or range does not fit, and the templates in the header decide whether false
 * becomes an error or a default. Limits of types narrower than 64 bits are checked by those
 * templates. Member names pass through the optional mapping of the context before the plain name
 * is tried. The type table is shared between threads and sits behind a mutex.
 */
#include "common/serialization/TypeInfo.h"

#include "common/serialization/JsonObject.h"
#include "common/serialization/ZanvoJson.h"
#include "common/serialization/ZanvoSerializerMapping.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace Zanvo::Common::Serialization {

using Parsing::ZanvoJson;

// A linear, case-sensitive search. The result points into `members`, so it holds as long as that
// vector is not changed.
const MemberInfo* TypeInfo::FindMember(std::string_view memberName) const {
    for (const MemberInfo& m : members) {
        if (m.name == memberName) return &m;
    }
    return nullptr;
}

// Walks the bases depth first and adjusts the pointer at each step, since a base part can lie at
// another address than the whole object. If C derives from B and B from A, asking a C for A goes
// through C's upcast to B and then B's upcast to A. When a base can be reached along two paths,
// the first described one wins. `object` must really be of this type, because the first upcast
// casts it from void* without a check.
void* TypeInfo::UpcastTo(void* object, const TypeInfo& base) const {
    if (this == &base) return object;
    for (const BaseInfo& b : bases) {
        if (void* found = b.type()->UpcastTo(b.upcast(object), base)) return found;
    }
    return nullptr;
}

// The same walk without an object. Types are compared by address, which works because TypeOf makes
// a single TypeInfo per type.
bool TypeInfo::IsAssignableTo(const TypeInfo& base) const {
    if (this == &base) return true;
    for (const BaseInfo& b : bases) {
        if (b.type()->IsAssignableTo(base)) return true;
    }
    return false;
}

namespace {
// Guards the map below; both functions that touch the map take it first.
std::mutex registryMutex;
// The map is a function-local static, so it exists on first use even when a type is registered
// while other static objects are still being initialised.
std::unordered_map<std::type_index, const TypeInfo*>& Registry() {
    static std::unordered_map<std::type_index, const TypeInfo*> registry;
    return registry;
}
}  // namespace

// The pointer is used after the lock is released. That holds because TypeOf registers descriptions
// that are not freed while the program runs. Null means the type has not been registered yet,
// typically because TypeOf has not run for it.
const TypeInfo* FindRegisteredType(std::type_index dynamicType) {
    std::lock_guard lock(registryMutex);
    const auto it = Registry().find(dynamicType);
    return it == Registry().end() ? nullptr : it->second;
}

// A second registration of the same type replaces the first.
void RegisterType(std::type_index type, const TypeInfo* info) {
    std::lock_guard lock(registryMutex);
    Registry()[type] = info;
}

namespace Detail {

namespace {

// Strips the four ASCII blanks at both ends without copying, so the result lives no longer than
// the text passed in.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters alone, independent of any locale; other bytes, including those of multi-byte
// characters, must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Rounds half to even, as the general conversion of floating point to integers does.
bool RoundToInt64(double d, std::int64_t& out) {
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(d)) return false;
    const double r = std::nearbyint(d);  // default rounding mode: to nearest, ties to even
    // The upper bound is 2^63 with >=, because INT64_MAX has no exact double, while -2^63 has one
    // and is accepted. Within the range 2.5 gives 2 and 3.5 gives 4.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

// The whole trimmed text must be a decimal integer. from_chars takes no leading plus, so that is
// removed first, and the end pointer is compared to refuse trailing text. "12abc" returns false
// although `out` already holds 12, so callers must not read `out` after a failure.
bool ParseInteger(std::string_view s, std::int64_t& out) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseUnsigned(std::string_view s, std::uint64_t& out) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '-') {
        // A minus sign is refused for unsigned numbers except in the exact text "-0", which is
        // zero.
        if (s == "-0") {
            out = 0;
            return true;
        }
        return false;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    // The special values are recognised in this exact spelling and case.
    if (s == "NaN") { out = std::nan(""); return true; }
    if (s == "Infinity" || s == "+Infinity") { out = INFINITY; return true; }
    if (s == "-Infinity") { out = -INFINITY; return true; }
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    // from_chars would itself accept "inf" and "nan" in any case, so texts with these letters are
    // turned away first. "1e5" passes; a number beyond the range of double, such as "1e999", comes
    // back with an error code and gives false.
    if (s.empty() || s.find_first_of("iInNxX") != std::string_view::npos) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The invariant general text of a date-time: month/day/year hours:minutes:seconds.
std::string InvariantDateTimeText(const DateTime& dt) {
    const std::string iso = dt.ToString();  // yyyy-MM-ddTHH:mm:ss.fffffffZ
    // For 2020-05-10T08:09:10.5000000Z this gives "05/10/2020 08:09:10"; the fraction and the zone
    // mark are dropped.
    return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8);
}

// The text is empty for a kind that is not a number, so callers sort those out beforehand.
std::string NumberText(const Value& v) {
    std::string out;
    switch (v.kind()) {
        case ValueKind::Int32: return std::to_string(v.As<std::int32_t>());
        case ValueKind::Int64: return std::to_string(v.As<std::int64_t>());
        case ValueKind::UInt64: return std::to_string(v.As<std::uint64_t>());
        case ValueKind::Float: ZanvoJson::AppendFloat(out, v.As<float>()); return out;
        case ValueKind::Double: ZanvoJson::AppendDouble(out, v.As<double>()); return out;
        case ValueKind::Decimal: return v.As<Decimal>().ToString();
        default: return out;
    }
}

// Counts the levels of lists and maps: a plain value is 0, an empty list 1, and [1,[2]] is 2,
// because the inner list is queued with depth 1 and raises the maximum to 2. An explicit stack
// replaces recursion, so a very deep tree can be measured without exhausting the call stack.
int TreeDepth(const Value& root) {
    struct Item {
        const Value* v;
        int depth;
    };
    std::vector<Item> pending{{&root, 0}};
    int max = 0;
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        if (const auto* list = item.v->TryAs<ValueList>()) {
            max = std::max(max, item.depth + 1);
            for (const Value& c : *list) pending.push_back({&c, item.depth + 1});
        } else if (const auto* map = item.v->TryAs<ValueMap>()) {
            max = std::max(max, item.depth + 1);
            for (const auto& e : *map) pending.push_back({&e.value, item.depth + 1});
        }
    }
    return max;
}

}  // namespace

// The demangler allocates its result with malloc, hence the free, which accepts null. When
// demangling fails the mangled name is used instead.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

// For "A::B<C::D>" the "::" after A sets the start to 3, while the one inside the angle brackets
// is skipped because `angle` is 1 there, so the result is "B<C::D>".
std::string ShortName(const std::string& fullName) {
    // The last component outside template arguments.
    int angle = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++angle;
        else if (c == '>') --angle;
        else if (angle == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

// The text "abc" meant for a member named level of type int gives: Error assigning level. Could
// not convert "abc" to Int32. Without a property name, as for list elements and dictionary keys,
// the first sentence is left out. Containers and bytes appear as a fixed word, so their content
// stays out of the message.
std::string CastMessage(std::string_view propertyName, const Value& value, std::string_view typeName) {
    std::string display;
    switch (value.kind()) {
        case ValueKind::None: display = "null"; break;
        case ValueKind::String: display = "\"" + value.AsString() + "\""; break;
        case ValueKind::Bool: display = value.As<bool>() ? "True" : "False"; break;
        case ValueKind::Char: display = Utf::FromUtf16(std::u16string(1, value.As<char16_t>())); break;
        case ValueKind::Guid: display = value.As<Guid>().ToString(); break;
        case ValueKind::DateTime: display = InvariantDateTimeText(value.As<DateTime>()); break;
        case ValueKind::Bytes: display = "Byte[]"; break;
        case ValueKind::List: display = "List"; break;
        case ValueKind::Map: display = "Dictionary"; break;
        default: display = NumberText(value); break;
    }
    std::string message;
    if (!propertyName.empty()) message = "Error assigning " + std::string(propertyName) + ". ";
    message += "Could not convert " + display + " to " + std::string(typeName);
    return message;
}

void ThrowCast(std::string_view propertyName, const Value& value, std::string_view typeName) {
    throw InvalidCastError(CastMessage(propertyName, value, typeName));
}

void ThrowTooDeep() { throw NestingTooDeepError(); }

// Accepts numbers, booleans, characters (by code unit) and decimal text. Fractions round half to
// even, but a string with a fraction such as "2.5" is refused, since ParseInteger wants digits to
// the end.
bool ToInt64(const Value& v, std::int64_t& out) {
    switch (v.kind()) {
        case ValueKind::Bool: out = v.As<bool>() ? 1 : 0; return true;
        case ValueKind::Char: out = v.As<char16_t>(); return true;
        case ValueKind::Int32: out = v.As<std::int32_t>(); return true;
        case ValueKind::Int64: out = v.As<std::int64_t>(); return true;
        case ValueKind::UInt64:
            // Above INT64_MAX the cast would turn the number negative.
            if (v.As<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
            out = static_cast<std::int64_t>(v.As<std::uint64_t>());
            return true;
        case ValueKind::Float: return RoundToInt64(v.As<float>(), out);
        case ValueKind::Double: return RoundToInt64(v.As<double>(), out);
        case ValueKind::Decimal: {
            const Decimal& d = v.As<Decimal>();
            // A decimal without fraction digits is converted exactly. Going through double would
            // lose digits beyond 2^53, so that route is kept for values with a scale, which need
            // rounding.
            if (d.Scale() == 0) {
                if (auto i = d.ToInt64()) {
                    out = *i;
                    return true;
                }
                return false;
            }
            return RoundToInt64(d.ToDouble(), out);
        }
        case ValueKind::String: return ParseInteger(v.AsString(), out);
        default: return false;
    }
}

bool ToUInt64(const Value& v, std::uint64_t& out) {
    switch (v.kind()) {
        case ValueKind::UInt64: out = v.As<std::uint64_t>(); return true;
        case ValueKind::String: return ParseUnsigned(v.AsString(), out);
        case ValueKind::Float:
        case ValueKind::Double: {
            const double d = v.kind() == ValueKind::Float ? double(v.As<float>()) : v.As<double>();
            if (std::isnan(d)) return false;
            // Rounding comes before the sign check, so -0.4 becomes zero and is accepted, while
            // -0.6 becomes -1 and is refused.
            const double r = std::nearbyint(d);
            if (r < 0 || r >= 18446744073709551616.0) return false;
            out = static_cast<std::uint64_t>(r);
            return true;
        }
        // The remaining kinds go through the signed conversion and share its range; a negative
        // result is refused.
        default: {
            std::int64_t i;
            if (!ToInt64(v, i) || i < 0) return false;
            out = static_cast<std::uint64_t>(i);
            return true;
        }
    }
}

// Integers of large magnitude lose precision here: 9007199254740993 becomes 9007199254740992.
// Characters, dates and containers are refused.
bool ToDouble(const Value& v, double& out) {
    switch (v.kind()) {
        case ValueKind::Bool: out = v.As<bool>() ? 1 : 0; return true;
        case ValueKind::Int32: out = v.As<std::int32_t>(); return true;
        case ValueKind::Int64: out = static_cast<double>(v.As<std::int64_t>()); return true;
        case ValueKind::UInt64: out = static_cast<double>(v.As<std::uint64_t>()); return true;
        case ValueKind::Float: out = v.As<float>(); return true;
        case ValueKind::Double: out = v.As<double>(); return true;
        case ValueKind::Decimal: out = v.As<Decimal>().ToDouble(); return true;
        case ValueKind::String: return ParseDouble(v.AsString(), out);
        default: return false;
    }
}

// Text must be "true" or "false" in any case, with blanks allowed around it; the text "1" is
// refused although the number 1 gives true. Any number other than zero counts as true, NaN
// included, because it compares unequal to zero.
bool ToBool(const Value& v, bool& out) {
    switch (v.kind()) {
        case ValueKind::Bool: out = v.As<bool>(); return true;
        case ValueKind::String: {
            const std::string_view s = Trim(v.AsString());
            if (EqualsIgnoreCase(s, "true")) { out = true; return true; }
            if (EqualsIgnoreCase(s, "false")) { out = false; return true; }
            return false;
        }
        case ValueKind::Char: return false;
        default: {
            double d;
            if (!v.IsNumber() || !ToDouble(v, d)) return false;
            out = d != 0;
            return true;
        }
    }
}

bool ToChar(const Value& v, char16_t& out) {
    switch (v.kind()) {
        case ValueKind::Char: out = v.As<char16_t>(); return true;
        case ValueKind::String: {
            const std::u16string units = Utf::ToUtf16(v.AsString());
            // Exactly one UTF-16 unit is required, so empty text fails and so does a character
            // outside the basic plane, which takes two units.
            if (units.size() != 1) return false;
            out = units[0];
            return true;
        }
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::UInt64: {
            std::int64_t i;
            if (!ToInt64(v, i) || i < 0 || i > 0xFFFF) return false;
            out = static_cast<char16_t>(i);
            return true;
        }
        default: return false;
    }
}

bool ToDecimal(const Value& v, Decimal& out) {
    switch (v.kind()) {
        case ValueKind::Decimal: out = v.As<Decimal>(); return true;
        case ValueKind::Bool: out = Decimal::FromInt64(v.As<bool>() ? 1 : 0); return true;
        case ValueKind::Int32: out = Decimal::FromInt64(v.As<std::int32_t>()); return true;
        case ValueKind::Int64: out = Decimal::FromInt64(v.As<std::int64_t>()); return true;
        case ValueKind::UInt64: out = Decimal::FromUInt64(v.As<std::uint64_t>()); return true;
        case ValueKind::Float:
        case ValueKind::Double: {
            const double d = v.kind() == ValueKind::Float ? double(v.As<float>()) : v.As<double>();
            // Not each double has a decimal counterpart; an empty result becomes a refusal.
            if (auto dec = Decimal::FromDouble(d)) {
                out = *dec;
                return true;
            }
            return false;
        }
        case ValueKind::String:
            if (auto dec = Decimal::TryParse(v.AsString())) {
                out = *dec;
                return true;
            }
            return false;
        default: return false;
    }
}

// Null, bytes, lists and maps have no text here and give false. A string converter that wants null
// to mean empty text must test for it before calling, as Converter<std::string> does.
bool ToStringValue(const Value& v, std::string& out) {
    switch (v.kind()) {
        case ValueKind::String: out = v.AsString(); return true;
        case ValueKind::Bool: out = v.As<bool>() ? "True" : "False"; return true;
        case ValueKind::Char: out = Utf::FromUtf16(std::u16string(1, v.As<char16_t>())); return true;
        case ValueKind::Guid: out = v.As<Guid>().ToString(); return true;
        case ValueKind::DateTime: out = InvariantDateTimeText(v.As<DateTime>()); return true;
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::UInt64:
        case ValueKind::Float:
        case ValueKind::Double:
        case ValueKind::Decimal: out = NumberText(v); return true;
        default: return false;
    }
}

bool ToGuid(const Value& v, Guid& out) {
    if (const Guid* g = v.TryAs<Guid>()) {
        out = *g;
        return true;
    }
    if (const auto* s = v.TryAs<std::string>()) {
        if (auto g = Guid::TryParse(*s)) {
            out = *g;
            return true;
        }
        return false;
    }
    if (const auto* b = v.TryAs<Bytes>()) {
        // Raw bytes are read through a pointer without a length, so the size must be checked here.
        if (b->size() != 16) return false;
        out = Guid::FromMixedEndian(b->data());
        return true;
    }
    return false;
}

bool ToDateTime(const Value& v, DateTime& out) {
    if (const DateTime* d = v.TryAs<DateTime>()) {
        out = *d;
        return true;
    }
    if (const auto* s = v.TryAs<std::string>()) {
        if (auto d = DateTime::TryParse(*s)) {
            out = *d;
            return true;
        }
    }
    return false;
}

// The result holds the clock time as written plus the offset in minutes; the offset is not applied
// to the ticks. A DateTime value gets offset 0, as does text ending in GMT or Z or carrying no
// offset.
bool ToDateTimeOffset(const Value& v, DateTimeOffset& out) {
    if (const DateTime* d = v.TryAs<DateTime>()) {
        out = DateTimeOffset{d->ticks, 0};
        return true;
    }
    const auto* str = v.TryAs<std::string>();
    if (!str) return false;
    std::string_view s = Trim(*str);
    int offset = 0;
    auto endsWith = [&s](std::string_view suffix) {
        return s.size() >= suffix.size() && EqualsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
    };
    if (endsWith("GMT")) {
        s.remove_suffix(3);
    } else if (endsWith("Z")) {
        s.remove_suffix(1);
    } else {
        // A trailing sign, hour 0..14 and optional :mm. Only after a time of day: the day of a date
        // alone ("2020-05-10") is not an offset.
        std::size_t i = s.size();
        // -1 marks that no ":mm" was found. In "08:30" the minutes are taken off at first too, but
        // no sign stands before the 08, so `s` stays whole and the offset remains 0.
        int minutes = -1;
        if (i >= 3 && s[i - 3] == ':' && s[i - 2] >= '0' && s[i - 2] <= '5' && s[i - 1] >= '0' && s[i - 1] <= '9') {
            minutes = (s[i - 2] - '0') * 10 + (s[i - 1] - '0');
            i -= 3;
        }
        std::size_t digits = 0;
        while (digits < 2 && i > digits && s[i - digits - 1] >= '0' && s[i - digits - 1] <= '9') ++digits;
        if (digits > 0 && i > digits && (s[i - digits - 1] == '+' || s[i - digits - 1] == '-')) {
            int hours = 0;
            for (std::size_t k = i - digits; k < i; ++k) hours = hours * 10 + (s[k] - '0');
            const std::string_view rest = s.substr(0, i - digits - 1);
            if (hours <= 14 && rest.find(':') != std::string_view::npos) {
                // For "2020-05-10T08:00:00-02:30" `minutes` is 30 and `hours` 2, giving -150, and
                // the date parser then sees the text without its offset. With an hour above 14 the
                // text is passed on unchanged.
                offset = (hours * 60 + (minutes < 0 ? 0 : minutes)) * (s[i - digits - 1] == '-' ? -1 : 1);
                s = rest;
            }
        }
    }
    const auto dt = DateTime::TryParse(s);
    if (!dt) return false;
    out = DateTimeOffset{dt->ticks, offset};
    return true;
}

bool ToBytes(const Value& v, Bytes& out) {
    if (const auto* b = v.TryAs<Bytes>()) {
        out = *b;
        return true;
    }
    if (const auto* s = v.TryAs<std::string>()) {
        if (auto decoded = FromBase64(*s)) {
            out = std::move(*decoded);
            return true;
        }
        return false;
    }
    if (const auto* list = v.TryAs<ValueList>()) {
        Bytes result;
        result.reserve(list->size());
        for (const Value& item : *list) {
            std::int64_t i;
            // One element outside 0 to 255 refuses the whole list. The bytes are gathered in
            // `result`, so `out` is untouched in that case.
            if (!ToInt64(item, i) || i < 0 || i > 255) return false;
            result.push_back(static_cast<std::uint8_t>(i));
        }
        out = std::move(result);
        return true;
    }
    return false;
}

// Strings become keys without quotes. Dates are taken out before ToStringValue because that would
// give the month/day form without the fraction; a null key becomes empty text, and values without
// a text form fall back to their JSON.
std::string KeyText(const Value& key) {
    std::string out;
    switch (key.kind()) {
        case ValueKind::String: return key.AsString();
        case ValueKind::DateTime: return key.As<DateTime>().ToString();
        case ValueKind::None: return "";
        default:
            if (ToStringValue(key, out)) return out;
            return ZanvoJson::Serialize(key);
    }
}

Value CopyChecked(const Value& v, int depth) {
    if (v.IsList() || v.IsMap()) {
        // The depth is measured before the copy is made, so a tree that is too deep is refused
        // without being duplicated. `depth` is the number of levels already open around the value.
        if (depth + TreeDepth(v) > MAX_NESTING_DEPTH) ThrowTooDeep();
    }
    return Value(v);
}

std::unique_ptr<ValueMap> CleanKeys(const ValueMap& map, bool ignoreCase) {
    auto valid = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    bool anyInvalid = false;
    for (const auto& e : map) {
        for (char c : e.key) {
            if (!valid(c)) {
                anyInvalid = true;
                break;
            }
        }
        if (anyInvalid) break;
    }
    if (!anyInvalid) return nullptr;
    auto cleaned = std::make_unique<ValueMap>(ignoreCase);
    for (const auto& e : map) {
        // The original key stays beside the cleaned one, so a mapping can still ask for the raw
        // name. With "first-name" the result holds both "first-name" and "firstname". Keys that
        // were clean already are added once.
        cleaned->Set(e.key, e.value);
        std::string clean;
        for (char c : e.key) {
            if (valid(c)) clean.push_back(c);
        }
        if (clean.size() != e.key.size()) cleaned->Set(std::move(clean), e.value);
    }
    return cleaned;
}

const Value* ValueForMember(const TypeInfo& type, std::string_view member, const ValueMap& map, const ReadContext& ctx,
                            bool useMappingOfBaseTypes) {
    if (ctx.mapping) {
        const Value* value = nullptr;
        // A true result is final even if `value` stayed null; false leads to the lookup under the
        // member's own name.
        if (ctx.mapping->TryGetValueForMember(&type, member, map, value, useMappingOfBaseTypes, ctx.ignoreCase)) return value;
    }
    return FindKey(map, member, ctx.ignoreCase);
}

std::string_view SerializedName(const TypeInfo& type, std::string_view member, const WriteContext& ctx,
                                bool useMappingOfBaseTypes) {
    if (ctx.mapping) {
        const auto& writeNames = ctx.mapping->serializeMemberMapping;
        if (!writeNames.empty()) {
            // The function gives back a view, so the mapped name needs storage that outlives the
            // call. One string per thread serves for this, and the next mapped call on the same
            // thread overwrites it.
            thread_local std::string name;
            name = ctx.mapping->GetSerializedNameForMember(&type, member, useMappingOfBaseTypes);
            return name;
        }
    }
    return member;
}

const TypeInfo& ConcreteTypeFor(const TypeInfo& type, const ReadContext& ctx) {
    const TypeInfo* concrete = ctx.mapping ? ctx.mapping->GetConcreteType(&type) : &type;
    // `create` is null for abstract types and for those without a default constructor. Checking
    // here means the pointer converter can call it without a test of its own.
    if (concrete->isAbstract || !concrete->create) throw SerializationError("No suitable constructor for " + concrete->fullName);
    return *concrete;
}

Value JsonObjectToValue(const JsonObject& o, WriteContext& ctx) {
    DepthGuard guard(ctx.depth);
    // The guard has counted this map's level and TreeDepth counts it again, hence the minus one: a
    // flat map met at depth 0 is measured as 0 + 1.
    return CopyChecked(Value(o.map()), ctx.depth - 1);
}

bool JsonObjectFromValue(JsonObject& out, const Value& v, ReadContext& ctx) {
    if (v.IsNone()) {
        out = JsonObject();
        return true;
    }
    const auto* map = v.TryAs<ValueMap>();
    if (!map) return false;
    // The checked copy goes into a new map, so other handles that shared the previous map of `out`
    // keep their content, and later changes to `out` do not reach the source tree.
    out = JsonObject(ValueMap(CopyChecked(v, ctx.depth).AsMap()));
    return true;
}

}  // namespace Detail

}  // namespace Zanvo::Common::Serialization
