/*
 * Converts between ValueMap trees and length-prefixed BSON bytes. WriteDocument drives a Writer
 * that appends to the caller's buffer, recursing into nested maps and lists and filling in each
 * length once the content is written. ReadDocument drives a Reader over a fixed byte range: Map
 * collects what Document finds, and ElementValue decodes one value and calls back for nested
 * containers, each confined to its parent's range. Both sides share the type bytes and value
 * layouts, so a change to one needs the same change in the other.
 */
#include "common/serialization/Bson.h"

#include <bit>
#include <cstring>
#include <string>

namespace Zanvo::Common::Serialization::Bson {

namespace {

// Two codes depart from standard BSON: 0x11 holds a plain unsigned integer instead of a timestamp,
// and 0x13 holds four 32-bit decimal words instead of an IEEE decimal128. The reader throws on
// codes not listed, since without a known size it cannot find the next element.
enum : std::uint8_t {
    DOUBLE = 0x01,
    STRING = 0x02,
    DOCUMENT = 0x03,
    ARRAY = 0x04,
    BINARY = 0x05,
    UNDEFINED = 0x06,
    OBJECT_ID = 0x07,
    BOOLEAN = 0x08,
    DATE_TIME = 0x09,
    NULL_VALUE = 0x0A,
    REGEX = 0x0B,
    JAVASCRIPT = 0x0D,
    SYMBOL = 0x0E,
    INT32 = 0x10,
    UINT64 = 0x11,
    INT64 = 0x12,
    DECIMAL = 0x13,
};

constexpr std::uint8_t SUBTYPE_BINARY = 0x00;
constexpr std::uint8_t SUBTYPE_GUID = 0x04;

// Remembers open documents as offsets, not pointers, because growing the buffer may move it. A
// throw leaves the bytes appended so far in the buffer.
class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}

    void Document(const ValueMap& map, int depth) {
        if (depth > MAX_NESTING_DEPTH) throw NestingTooDeepError();
        const std::size_t start = Begin();
        for (const auto& e : map) Element(e.key, e.value, depth);
        End(start);
    }

    void Array(const ValueList& list, int depth) {
        if (depth > MAX_NESTING_DEPTH) throw NestingTooDeepError();
        const std::size_t start = Begin();
        char name[24];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int n = IndexName(name, i);
            Element(std::string_view(name, static_cast<std::size_t>(n)), list[i], depth);
        }
        End(start);
    }

private:
    // Collects the digits from the lowest up, then reverses them: 120 gives "021", then "120". The
    // do loop makes 0 come out as "0". No terminator is written, so callers need the returned
    // length.
    static int IndexName(char* buf, std::size_t i) {
        char tmp[24];
        int n = 0;
        do {
            tmp[n++] = static_cast<char>('0' + i % 10);
            i /= 10;
        } while (i);
        for (int k = 0; k < n; ++k) buf[k] = tmp[n - 1 - k];
        return n;
    }

    // Reserves four bytes for the length and returns their offset for the matching End. An empty
    // document comes out as 05 00 00 00 00.
    std::size_t Begin() {
        const std::size_t start = out_.size();
        Put32(0);
        return start;
    }

    void End(std::size_t start) {
        out_.push_back(0);
        const std::uint32_t length = static_cast<std::uint32_t>(out_.size() - start);
        // Tests the full size before the narrowed length is stored, since the reader takes lengths
        // as signed 32-bit numbers.
        if (out_.size() - start > 0x7FFFFFFF) throw SerializationError("BSON document is larger than 2 GiB.");
        std::memcpy(out_.data() + start, &length, 4);  // little-endian hosts only (checked below)
    }

    void Raw(const void* p, std::size_t n) {
        // Empty data may come with a null pointer, which memcpy must not be given.
        if (n == 0) return;
        const std::size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, p, n);
    }
    void Put32(std::uint32_t v) { Raw(&v, 4); }
    void Put64(std::uint64_t v) { Raw(&v, 8); }

    void Header(std::uint8_t type, std::string_view name) {
        // The name is stored without a length, so an inner zero would end it early and the rest
        // would be read as the value.
        if (name.find('\0') != std::string_view::npos) {
            throw SerializationError("BSON element names cannot hold a zero byte.");
        }
        out_.push_back(type);
        Raw(name.data(), name.size());
        out_.push_back(0);
    }

    void String(std::string_view s) {
        if (s.size() >= 0x7FFFFFFF) throw SerializationError("BSON string is larger than 2 GiB.");
        // The stored length counts the closing zero: "ab" becomes 3, then a, b, 0.
        Put32(static_cast<std::uint32_t>(s.size() + 1));
        Raw(s.data(), s.size());
        out_.push_back(0);
    }

    void Binary(std::uint8_t subtype, const std::uint8_t* data, std::size_t n) {
        if (n > 0x7FFFFFF0) throw SerializationError("BSON binary is larger than 2 GiB.");
        // This length covers the data alone, not the subtype byte that follows it.
        Put32(static_cast<std::uint32_t>(n));
        out_.push_back(subtype);
        Raw(data, n);
    }

    void Element(std::string_view name, const Value& v, int depth) {
        // Each case writes the header first, then exactly the bytes that ElementValue consumes for
        // that type. Float and Char have no type byte of their own, so they read back as Double
        // and Int32.
        switch (v.kind()) {
            case ValueKind::None: Header(NULL_VALUE, name); return;
            case ValueKind::Bytes: {
                const Bytes& b = v.As<Bytes>();
                Header(BINARY, name);
                Binary(SUBTYPE_BINARY, b.data(), b.size());
                return;
            }
            case ValueKind::String: Header(STRING, name); String(v.AsString()); return;
            case ValueKind::Float: {
                Header(DOUBLE, name);
                const double d = v.As<float>();
                Raw(&d, 8);
                return;
            }
            case ValueKind::Double: Header(DOUBLE, name); Raw(&v.As<double>(), 8); return;
            case ValueKind::Bool: Header(BOOLEAN, name); out_.push_back(v.As<bool>() ? 1 : 0); return;
            case ValueKind::Char: Header(INT32, name); Put32(v.As<char16_t>()); return;
            case ValueKind::Int32: Header(INT32, name); Put32(static_cast<std::uint32_t>(v.As<std::int32_t>())); return;
            case ValueKind::Int64: Header(INT64, name); Put64(static_cast<std::uint64_t>(v.As<std::int64_t>())); return;
            case ValueKind::UInt64: Header(UINT64, name); Put64(v.As<std::uint64_t>()); return;
            case ValueKind::DateTime:
                Header(DATE_TIME, name);
                Put64(static_cast<std::uint64_t>(v.As<DateTime>().ToUnixMilliseconds()));
                return;
            case ValueKind::Decimal: {
                const Decimal& d = v.As<Decimal>();
                Header(DECIMAL, name);
                Put32(d.lo);
                Put32(d.mid);
                Put32(d.hi);
                Put32(d.flags);
                return;
            }
            case ValueKind::Guid: {
                const auto bytes = v.As<Guid>().ToMixedEndian();
                Header(BINARY, name);
                Binary(SUBTYPE_GUID, bytes.data(), bytes.size());
                return;
            }
            case ValueKind::Map: Header(DOCUMENT, name); Document(v.AsMap(), depth + 1); return;
            case ValueKind::List: Header(ARRAY, name); Array(v.AsList(), depth + 1); return;
        }
    }

    Bytes& out_;
};

// Reads in place from the caller's bytes, which must outlive the reader. Positions are offsets
// from data_, and the space left is computed as limit - p; these are unsigned, so p must never
// pass the limit or the checks would wrap around.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, bool ignoreCase) : data_(data), size_(size), ignoreCase_(ignoreCase) {}

    // Reads the document starting at `pos` that must end by `limit`; returns its end.
    template <class Sink>
    std::size_t Document(std::size_t pos, std::size_t limit, int depth, Sink&& sink) {
        if (depth > MAX_NESTING_DEPTH) throw NestingTooDeepError();
        // Only the outermost document has the end of the data as its limit, so running short there
        // means truncated input. A nested one is limited by its parent's closing zero and is
        // malformed instead. A declared length of 20 with 12 bytes left is thus EndOfStreamError
        // at the top and FormatError inside.
        if (limit - pos < 4) {
            if (limit == size_) throw EndOfStreamError();
            throw FormatError("Invalid BSON document length.");
        }
        const std::int32_t length = Get32(pos);
        // Five bytes make the empty document: the length itself and the closing zero.
        if (length < 5) throw FormatError("Invalid BSON document length.");
        if (static_cast<std::size_t>(length) > limit - pos) {
            if (limit == size_) throw EndOfStreamError();
            throw FormatError("Invalid BSON document length.");
        }
        const std::size_t end = pos + static_cast<std::size_t>(length);
        const std::size_t last = end - 1;  // the closing zero
        std::size_t p = pos + 4;
        while (p < last) {
            const std::uint8_t type = data_[p++];
            // The search stops short of the document's closing zero, so that byte cannot pass for
            // the end of a name.
            const void* zero = std::memchr(data_ + p, 0, last - p);
            if (!zero) throw FormatError("BSON element name is not terminated.");
            const std::size_t nameEnd = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data_);
            const std::string_view name(reinterpret_cast<const char*>(data_ + p), nameEnd - p);
            p = nameEnd + 1;
            Value value;
            // Passing last rather than end keeps values off the closing zero as well, which is why
            // p lands exactly on last when the document is well formed.
            p = ElementValue(type, name, p, last, depth, value);
            sink(name, std::move(value));
        }
        if (p != last || data_[last] != 0) throw FormatError("BSON document is not terminated.");
        return end;
    }

    // Reserves from a quick count, then lets Document do the checked reading with a sink that
    // fills the map. `end` may be null when the caller does not need the position after the
    // document.
    ValueMap Map(std::size_t pos, std::size_t limit, int depth, std::size_t* end) {
        ValueMap map(ignoreCase_);
        map.reserve(CountElements(pos, limit));
        const std::size_t e = Document(pos, limit, depth, [&map](std::string_view name, Value&& v) { map.Set(name, std::move(v)); });
        if (end) *end = e;
        return map;
    }

private:
    // How many elements the document at `pos` seems to hold, for reserving; stops early on anything
    // odd and leaves the checks to the real reading.
    std::size_t CountElements(std::size_t pos, std::size_t limit) const {
        if (limit - pos < 5) return 0;
        const std::int32_t length = Get32(pos);
        // A false length cannot cause a huge reservation: it must fit the data, and each element
        // counted below has used at least two bytes, its type and the zero after its name.
        if (length < 5 || static_cast<std::size_t>(length) > limit - pos) return 0;
        const std::size_t last = pos + static_cast<std::size_t>(length) - 1;
        std::size_t p = pos + 4;
        std::size_t count = 0;
        while (p < last) {
            const std::uint8_t type = data_[p++];
            const void* zero = std::memchr(data_ + p, 0, last - p);
            if (!zero) break;
            p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data_) + 1;
            std::size_t size;
            switch (type) {
                case DOUBLE: case DATE_TIME: case UINT64: case INT64: size = 8; break;
                case INT32: size = 4; break;
                case BOOLEAN: size = 1; break;
                case UNDEFINED: case NULL_VALUE: size = 0; break;
                case OBJECT_ID: size = 12; break;
                case DECIMAL: size = 16; break;
                case STRING: case JAVASCRIPT: case SYMBOL: case DOCUMENT: case ARRAY: case BINARY: {
                    if (last - p < 4) return count;
                    const std::int32_t n = Get32(p);
                    if (n < 0) return count;
                    // A document's or array's length already includes its own four bytes. A
                    // string's does not, and a binary's also leaves out the subtype byte. The
                    // string "ab" has n = 3 and takes 7 bytes.
                    size = static_cast<std::size_t>(n) + (type == STRING || type == JAVASCRIPT || type == SYMBOL ? 4 : 0) +
                           (type == BINARY ? 5 : 0);
                    break;
                }
                // A regex has no length prefix to skip by, so the count ends here with this
                // element included.
                default: return count + 1;
            }
            if (last - p < size) return count + 1;
            p += size;
            ++count;
        }
        return count;
    }

    // Copies instead of casting the pointer because elements start at any alignment. The caller
    // must have checked that four bytes are there.
    std::int32_t Get32(std::size_t at) const {
        std::int32_t v;
        std::memcpy(&v, data_ + at, 4);
        return v;
    }
    std::int64_t Get64(std::size_t at) const {
        std::int64_t v;
        std::memcpy(&v, data_ + at, 8);
        return v;
    }

    static void Need(std::size_t p, std::size_t n, std::size_t limit) {
        // Comparing the space left with n avoids the overflow that p + n could have.
        if (limit - p < n) throw FormatError("BSON element runs past the end of its document.");
    }

    // A C string within [p, limit); returns the position after its zero.
    std::size_t CString(std::size_t p, std::size_t limit, std::string& out) const {
        const void* zero = std::memchr(data_ + p, 0, limit - p);
        if (!zero) throw FormatError("BSON string is not terminated.");
        const std::size_t e = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data_);
        out.append(reinterpret_cast<const char*>(data_ + p), e - p);
        return e + 1;
    }

    std::size_t String(std::size_t p, std::size_t limit, Value& out) const {
        Need(p, 4, limit);
        const std::int32_t length = Get32(p);
        p += 4;
        // The order matters: the length is proved positive and within the limit before it is used
        // to look up the terminator. Zeros inside the text are kept.
        if (length < 1 || static_cast<std::size_t>(length) > limit - p || data_[p + static_cast<std::size_t>(length) - 1] != 0) {
            throw FormatError("Invalid BSON string length.");
        }
        out = Value(std::string(reinterpret_cast<const char*>(data_ + p), static_cast<std::size_t>(length) - 1));
        return p + static_cast<std::size_t>(length);
    }

    std::size_t ElementValue(std::uint8_t type, std::string_view name, std::size_t p, std::size_t limit, int depth, Value& out) {
        switch (type) {
            case DOUBLE: {
                Need(p, 8, limit);
                double d;
                std::memcpy(&d, data_ + p, 8);
                out = Value(d);
                return p + 8;
            }
            case STRING:
            case JAVASCRIPT:
            case SYMBOL: return String(p, limit, out);
            case DOCUMENT: {
                std::size_t end;
                out = Value(Map(p, limit, depth + 1, &end));
                return end;
            }
            case ARRAY: {
                ValueList list;
                list.reserve(CountElements(p, limit));
                // Element names are ignored, so the list follows the order of the bytes even if
                // the names are not "0", "1", "2".
                const std::size_t end =
                    Document(p, limit, depth + 1, [&list](std::string_view, Value&& v) { list.push_back(std::move(v)); });
                out = Value(std::move(list));
                return end;
            }
            case BINARY: {
                Need(p, 5, limit);
                const std::int32_t length = Get32(p);
                const std::uint8_t subtype = data_[p + 4];
                p += 5;
                if (length < 0 || static_cast<std::size_t>(length) > limit - p) throw FormatError("Invalid BSON binary length.");
                // An identifier needs both the subtype and exactly 16 bytes; anything else stays a
                // byte array.
                if (subtype == SUBTYPE_GUID && length == 16) {
                    out = Value(Guid::FromMixedEndian(data_ + p));
                } else {
                    out = Value(Bytes(data_ + p, data_ + p + length));
                }
                return p + static_cast<std::size_t>(length);
            }
            case UNDEFINED:
            case NULL_VALUE: out = Value(); return p;
            case OBJECT_ID:
                Need(p, 12, limit);
                // Kept as plain bytes, so writing the value again produces a binary element, not
                // an object id.
                out = Value(Bytes(data_ + p, data_ + p + 12));
                return p + 12;
            case BOOLEAN:
                Need(p, 1, limit);
                out = Value(data_[p] != 0);
                return p + 1;
            case DATE_TIME:
                Need(p, 8, limit);
                out = Value(DateTime::FromUnixMilliseconds(Get64(p)));
                return p + 8;
            case REGEX: {
                // Pattern and options are two C strings in a row, joined into one text: "ab" and
                // "i" become "/ab/i".
                std::string text = "/";
                p = CString(p, limit, text);
                text.push_back('/');
                p = CString(p, limit, text);
                out = Value(std::move(text));
                return p;
            }
            case INT32:
                Need(p, 4, limit);
                out = Value(Get32(p));
                return p + 4;
            case UINT64:
                Need(p, 8, limit);
                out = Value(static_cast<std::uint64_t>(Get64(p)));
                return p + 8;
            case INT64:
                Need(p, 8, limit);
                out = Value(Get64(p));
                return p + 8;
            case DECIMAL: {
                Need(p, 16, limit);
                Decimal d;
                // Same word order as in Writer::Element: low, middle, high, flags.
                std::memcpy(&d.lo, data_ + p, 4);
                std::memcpy(&d.mid, data_ + p + 4, 4);
                std::memcpy(&d.hi, data_ + p + 8, 4);
                std::memcpy(&d.flags, data_ + p + 12, 4);
                if (!d.IsValid()) throw FormatError("Invalid BSON decimal.");
                out = Value(d);
                return p + 16;
            }
            default:
                throw FormatError("Unknown BSON type for " + std::string(name) + ": " + std::to_string(type));
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    bool ignoreCase_;
};

static_assert(std::endian::native == std::endian::little, "the BSON code copies little-endian integers directly");

}  // namespace

// The outermost document has depth 1, so 512 levels pass and the next one throws. ReadDocument
// starts from the same number, so that it accepts the depth written here.
void WriteDocument(const ValueMap& document, Bytes& out) {
    Writer writer(out);
    writer.Document(document, 1);
}

// With size zero the reader throws EndOfStreamError before it touches the data.
ValueMap ReadDocument(const std::uint8_t* data, std::size_t size, bool ignoreCase, std::size_t* consumed) {
    Reader reader(data, size, ignoreCase);
    return reader.Map(0, size, 1, consumed);
}

}  // namespace Zanvo::Common::Serialization::Bson
