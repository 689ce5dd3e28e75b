/*
 * Stores a variant value whose lists and maps can nest, and converts text between UTF-8 and UTF-16
 * and bytes to and from Base64. A map keeps its entries in a vector in insertion order and, once
 * it is large enough, adds a hash index of positions into that vector, so whatever moves an entry
 * must also renew the index. Lookups, inserts and bulk loads share the same hash and key
 * comparison, which both follow the map's case rule. Releasing, copying and comparing nested
 * values use explicit work lists instead of recursion, so nesting depth costs heap rather than
 * call stack.
 */
#include "common/serialization/Value.h"

#include <algorithm>
#include <stdexcept>

namespace Zanvo::Common::Serialization {

// The case flag sits in the low bit of the index pointer instead of in a field of its own, which
// helps a map stay within this limit.
static_assert(sizeof(ValueMap) <= sizeof(std::string), "a map must not make every value larger");

namespace {
// Set, RebuildIndex and Assign must agree on this limit: with fewer entries a map has no index,
// and IndexOf scans.
constexpr std::size_t SMALL_MAP = 8;  // below this a linear scan beats hashing
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Only A to Z change, for example 'A' (65) to 'a' (97). Bytes of 0x80 and above pass through, so
// accented letters in UTF-8 keep their case and stay distinct.
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

// The case rule has to be in place before the first Set, since it decides which keys count as
// duplicates. A repeated key keeps its first position and takes the last value.
ValueMap::ValueMap(std::initializer_list<std::pair<std::string, Value>> entries, bool ignoreCase)
    : indexAndCase_(ignoreCase ? 1 : 0) {
    for (const auto& [key, value] : entries) Set(key, value);
}

// Makes room for entries only; the index is still built by Set when the count calls for it.
void ValueMap::reserve(std::size_t n) { entries_.reserve(n); }

void ValueMap::clear() {
    entries_.clear();
    DropIndex();
}

// Replaces the index with an empty one of the given size and returns its first slot. The size is
// stored in front of the slots. The slot count must be a power of two, because probing wraps with
// a mask.
std::uint32_t* ValueMap::NewIndex(std::size_t slots) {
    auto* block = new std::uint32_t[slots + 1]();  // zeroed: every slot free
    block[0] = static_cast<std::uint32_t>(slots);
    // The old index goes only after the new block exists, so a failed allocation leaves it in
    // place. It must go before the next line, which ORs the pointer in and needs the pointer bits
    // clear. The block's alignment keeps its lowest bit zero, so the case flag survives.
    DropIndex();
    indexAndCase_ |= reinterpret_cast<std::uintptr_t>(block);
    return block + 1;
}

// Keys that KeyEquals treats as equal must hash alike, so both fold case in the same way and under
// the same condition.
std::size_t ValueMap::Hash(std::string_view key) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    if (ignoreCase()) {
        for (unsigned char c : key) h = (h ^ FoldAscii(c)) * 1099511628211ull;
    } else {
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    }
    // Mixes high bits into the low ones, since the slot mask keeps only the low bits.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool ValueMap::KeyEquals(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    if (!ignoreCase()) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Returns the position in entries_, or npos if the key is absent. Without an index it compares the
// entries one by one; with one it probes from the hashed slot onwards.
std::size_t ValueMap::IndexOf(std::string_view key) const {
    const std::uint32_t size = IndexSize();
    if (size == 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (KeyEquals(entries_[i].key, key)) return i;
        }
        return npos;
    }
    const std::uint32_t* index = IndexSlots();
    const std::size_t mask = size - 1;
    // The loop has no bound of its own. It ends because the index has at least twice as many slots
    // as entries, so a free slot is always reached.
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t e = index[slot];
        if (e == 0) return npos;
        // Slots hold position plus one, which leaves zero to mean free: a slot holding 1 refers to
        // entries_[0].
        if (KeyEquals(entries_[e - 1].key, key)) return e - 1;
    }
}

// Does not look for an equal key, so the caller must know that the key is new. A free slot must
// also exist, or the probe would not end.
void ValueMap::IndexInsert(std::size_t entryIndex) {
    std::uint32_t* index = IndexSlots();
    const std::size_t mask = IndexSize() - 1;
    std::size_t slot = Hash(entries_[entryIndex].key) & mask;
    while (index[slot] != 0) slot = (slot + 1) & mask;
    index[slot] = static_cast<std::uint32_t>(entryIndex + 1);
}

// Positions are computed afresh from entries_, so this is right after any change to their order.
// If the allocation fails, the map is left without an index and lookups fall back to the scan.
void ValueMap::RebuildIndex() {
    DropIndex();
    if (entries_.size() < SMALL_MAP) return;
    // Picks the smallest power of two, from 16 up, that is at least twice the entry count: 8
    // entries get 16 slots, 9 get 32.
    std::size_t capacity = 16;
    while (capacity < entries_.size() * 2) capacity *= 2;
    NewIndex(capacity);
    for (std::size_t i = 0; i < entries_.size(); ++i) IndexInsert(i);
}

// The pointer goes into the entry vector, so an insertion that makes it grow, or a removal, can
// invalidate it.
Value* ValueMap::Find(std::string_view key) {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].value;
}

const Value* ValueMap::Find(std::string_view key) const {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].value;
}

const Value& ValueMap::at(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
    return *v;
}

// A missing key is added with a default Value, so even reading through this operator can enlarge
// the map. Use Find or at to look without inserting.
Value& ValueMap::operator[](std::string_view key) {
    const std::size_t i = IndexOf(key);
    if (i != npos) return entries_[i].value;
    return Set(std::string(key), Value());
}

Value& ValueMap::Set(std::string_view key, Value value) { return Set(std::string(key), std::move(value)); }

// An existing key keeps its position and its original spelling; only the value is replaced. A new
// key goes to the end. The returned reference lasts until the entries next move.
Value& ValueMap::Set(std::string&& key, Value value) {
    const std::size_t i = IndexOf(key);
    if (i != npos) {
        entries_[i].value = std::move(value);
        return entries_[i].value;
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
    const std::size_t n = entries_.size();
    if (n >= SMALL_MAP) {
        // Keeps the index at most half full. The 8th entry builds 16 slots, the 9th needs more
        // than 16 and rebuilds to 32, and the 10th to 16th are simply inserted.
        if (const std::uint32_t size = IndexSize(); size == 0 || n * 2 > size) {
            RebuildIndex();
        } else {
            IndexInsert(n - 1);
        }
    }
    return entries_.back().value;
}

// Takes over a whole vector and removes duplicates in place in one pass. The first occurrence
// fixes position and spelling, the last one supplies the value: a=1, b=2, a=3 becomes a=3, b=2.
// Entries before kept are final, and kept never passes i, so nothing unread is overwritten.
void ValueMap::Assign(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    DropIndex();
    const std::size_t n = entries_.size();
    std::size_t kept = 0;
    if (n < SMALL_MAP) {
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = 0;
            while (j < kept && !KeyEquals(entries_[j].key, entries_[i].key)) ++j;
            if (j < kept) {
                entries_[j].value = std::move(entries_[i].value);
            } else {
                // The test avoids moving an entry onto itself when no duplicate has come up yet.
                if (kept != i) entries_[kept] = std::move(entries_[i]);
                ++kept;
            }
        }
    } else {
        // Sized for the count before duplicates are removed, so it cannot fill up during the pass.
        std::size_t capacity = 16;
        while (capacity < n * 2) capacity *= 2;
        std::uint32_t* index = NewIndex(capacity);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t slot = Hash(entries_[i].key) & mask;
            // Stops either at an equal key, leaving the slot non-zero, or at a free slot, which
            // the new entry then takes.
            for (; index[slot] != 0; slot = (slot + 1) & mask) {
                if (KeyEquals(entries_[index[slot] - 1].key, entries_[i].key)) break;
            }
            if (index[slot] != 0) {
                entries_[index[slot] - 1].value = std::move(entries_[i].value);
                continue;
            }
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            index[slot] = static_cast<std::uint32_t>(++kept);
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // Duplicates may have brought the count below the limit, where a map carries no index.
    if (kept < SMALL_MAP) DropIndex();
}

bool ValueMap::Remove(std::string_view key) {
    const std::size_t i = IndexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing shifts every later entry down by one, so the positions stored in the index no longer
    // fit. Removal therefore costs time in proportion to the size of the map.
    RebuildIndex();
    return true;
}

// Order does not matter: with equal sizes, each entry of a has to find an equal value in b.
bool operator==(const ValueMap& a, const ValueMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& e : a.entries_) {
        const Value* other = b.Find(e.key);
        if (!other || !(e.value == *other)) return false;
    }
    return true;
}

const char* ToString(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "None";
        case ValueKind::Bool: return "Bool";
        case ValueKind::Char: return "Char";
        case ValueKind::Int32: return "Int32";
        case ValueKind::Int64: return "Int64";
        case ValueKind::UInt64: return "UInt64";
        case ValueKind::Float: return "Float";
        case ValueKind::Double: return "Double";
        case ValueKind::Decimal: return "Decimal";
        case ValueKind::String: return "String";
        case ValueKind::Bytes: return "Bytes";
        case ValueKind::Guid: return "Guid";
        case ValueKind::DateTime: return "DateTime";
        case ValueKind::List: return "List";
        case ValueKind::Map: return "Map";
    }
    // Reached only by a number that matches no enumerator.
    return "?";
}

bool Value::IsNumber() const noexcept {
    switch (kind()) {
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::UInt64:
        case ValueKind::Float:
        case ValueKind::Double:
        case ValueKind::Decimal: return true;
        default: return false;
    }
}

// Looks one level down only. The comparison relies on List and Map being the last kinds and on the
// variant listing its alternatives in the order of ValueKind.
bool Value::HasNestedContainers() const noexcept {
    if (const auto* list = std::get_if<ValueList>(&v_)) {
        for (const Value& v : *list) {
            if (v.v_.index() >= static_cast<std::size_t>(ValueKind::List)) return true;
        }
    } else if (const auto* map = std::get_if<ValueMap>(&v_)) {
        for (const auto& e : map->entries_) {
            if (e.value.v_.index() >= static_cast<std::size_t>(ValueKind::List)) return true;
        }
    }
    return false;
}

namespace {
// Moves the non-empty containers held directly by `v` onto the stack, leaving `v` shallow.
void TakeChildren(Value::Variant& v, std::vector<Value>& stack) {
    auto take = [&stack](Value& child) {
        const auto k = child.kind();
        if ((k == ValueKind::List && !child.AsList().empty()) || (k == ValueKind::Map && !child.AsMap().empty())) {
            // The empty place is made before the swap, so if the stack cannot grow the child still
            // holds its contents.
            stack.emplace_back();
            stack.back().variant().swap(child.variant());
        }
    };
    if (auto* list = std::get_if<ValueList>(&v)) {
        for (Value& child : *list) take(child);
    } else if (auto* map = std::get_if<ValueMap>(&v)) {
        for (auto& e : *map) take(e.value);
    }
}
}  // namespace

// Takes the tree apart through a heap stack, because plain destruction would recurse once per
// level and a very deep value could exhaust the call stack.
void Value::ReleaseIteratively() noexcept {
    // Every value popped here has had its nested containers moved to the stack first, so its own
    // destruction never goes more than one level down.
    std::vector<Value> stack;
    try {
        TakeChildren(v_, stack);
        while (!stack.empty()) {
            Value::Variant current;
            // The value has to leave the stack before its children are pushed, since growing the
            // stack would move the element being read.
            current.swap(stack.back().variant());
            stack.pop_back();
            TakeChildren(current, stack);
        }
    } catch (...) {
        // Out of memory while releasing: fall back to plain destruction of what is left.
    }
}

// The source must be a list or a map; std::get throws for a scalar.
void Value::CopyTree(const Value& other) {
    // Each container is copied one level at a time: its scalars at once, its containers left as
    // none and queued. The copies are made at their final size first, so the queued places stay put.
    struct Job {
        const Value* from;
        Value* to;
    };
    std::vector<Job> jobs;
    auto copyLevel = [&jobs](const Value& from, Value& to) {
        if (const auto* list = std::get_if<ValueList>(&from.v_)) {
            auto& copy = to.v_.emplace<ValueList>();
            copy.reserve(list->size());
            for (const Value& child : *list) {
                Value& place = copy.emplace_back();
                if (child.IsContainer()) {
                    // Both pointers stay valid until the job runs: the source is not changed, and
                    // the reserve above keeps the copy from reallocating.
                    jobs.push_back(Job{&child, &place});
                } else {
                    place.v_ = child.v_;
                }
            }
            return;
        }
        const auto& map = std::get<ValueMap>(from.v_);
        auto& copy = to.v_.emplace<ValueMap>(map.ignoreCase());
        copy.entries_.reserve(map.entries_.size());
        for (const auto& entry : map.entries_) {
            ValueMap::Entry& place = copy.entries_.emplace_back(ValueMap::Entry{entry.key, Value()});
            if (entry.value.IsContainer()) {
                jobs.push_back(Job{&entry.value, &place.value});
            } else {
                place.value.v_ = entry.value.v_;
            }
        }
        // The entries were copied in the same order, so the positions in the source index hold for
        // the copy and no key needs hashing again.
        if (const std::uint32_t size = map.IndexSize(); size != 0) std::copy_n(map.IndexSlots(), size, copy.NewIndex(size));
    };
    // Built apart and moved in at the end: a copy that fails half way is released flat.
    Value tree;
    copyLevel(other, tree);
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        copyLevel(*job.from, *job.to);
    }
    // The source has been read in full by now, so it may even be a part of the value being
    // replaced.
    v_ = std::move(tree.v_);
}

bool operator==(const Value& a, const Value& b) {
    // With a scalar on either side the variants compare directly, without recursion. Different
    // kinds are unequal even if the numbers match, so an Int32 1 differs from an Int64 1.
    if (!a.IsContainer() || !b.IsContainer()) return a.v_ == b.v_;
    std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
    // Scalars compare on the spot; containers of the same kind are queued.
    auto queue = [&pending](const Value& x, const Value& y) {
        // A container met by another kind falls through to the variant comparison, which is false
        // on the differing index alone and never descends.
        if (x.IsContainer() && x.v_.index() == y.v_.index()) {
            pending.emplace_back(&x, &y);
            return true;
        }
        return x.v_ == y.v_;
    };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->v_.index() != y->v_.index()) return false;
        if (const auto* list = std::get_if<ValueList>(&x->v_)) {
            const auto& other = std::get<ValueList>(y->v_);
            if (list->size() != other.size()) return false;
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (!queue((*list)[i], other[i])) return false;
            }
            continue;
        }
        const auto& map = std::get<ValueMap>(x->v_);
        const auto& other = std::get<ValueMap>(y->v_);
        if (map.size() != other.size()) return false;
        for (const auto& entry : map) {
            const Value* match = other.Find(entry.key);
            if (!match || !queue(entry.value, *match)) return false;
        }
    }
    return true;
}

namespace Utf {

// Expects a code point of at most 0x10FFFF and does not check it. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Malformed input never fails; each offending byte becomes U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t len = 0;
        // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes
        // to 0, below 0x80, and is rejected.
        std::uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; min = 0x10000; }
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte rather than the claimed length, so a valid character after a broken
            // lead byte is kept: E2 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 leaves
            // 0xF600, giving D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Joins the pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i keeps the low half from being read twice.
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace Utf

namespace {
constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string ToBase64(const Bytes& bytes) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(BASE64[v >> 18]);
        out.push_back(BASE64[(v >> 12) & 63]);
        out.push_back(BASE64[(v >> 6) & 63]);
        out.push_back(BASE64[v & 63]);
    }
    // One or two bytes may remain, and padding fills the group. The single byte 0x4D gives the
    // values 19 and 16, so "TQ==".
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16;
        out.push_back(BASE64[v >> 18]);
        out.push_back(BASE64[(v >> 12) & 63]);
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out.push_back(BASE64[v >> 18]);
        out.push_back(BASE64[(v >> 12) & 63]);
        out.push_back(BASE64[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

// Returns nullopt for a foreign character, misplaced padding or an incomplete group, so unpadded
// text is refused. Empty or all-blank text is valid and gives no bytes.
std::optional<Bytes> FromBase64(std::string_view text) {
    // White space is allowed between the characters, as in MIME.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    auto decode = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            if (c == '=') {
                // Padding may stand only in the last two places of the last group, as a group
                // needs two characters to make up one byte.
                if (i + 4 != clean.size() || k < 2) return std::nullopt;
                v[k] = 0;
                ++pad;
            } else {
                // Once padding has begun, no data character may follow, so "TQ=A" is refused.
                if (pad) return std::nullopt;
                v[k] = decode(c);
                if (v[k] < 0) return std::nullopt;
            }
        }
        const std::uint32_t bits = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) | (std::uint32_t(v[2]) << 6) | std::uint32_t(v[3]);
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        // Each padding character drops one byte: "TQ==" has two and yields only 0x4D.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>((bits >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    return out;
}

}  // namespace Zanvo::Common::Serialization
