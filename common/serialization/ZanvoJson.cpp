#include "common/serialization/ZanvoJson.h"

#include <fast_float/fast_float.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zanvo::Common::Serialization::Parsing {

namespace {

using TOKEN = ZanvoJson::Parser::TOKEN;

constexpr int END = -1;

inline bool IsWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Word breaks end bare words (numbers, true, false, null and anything unknown).
struct WordBreakTable {
    bool table[256] = {};
    constexpr WordBreakTable() {
        for (const char* p = ZanvoJson::WORD_BREAK; *p; ++p) table[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr WordBreakTable WORD_BREAKS;
inline bool IsWordBreak(int c) { return WORD_BREAKS.table[static_cast<unsigned char>(c)]; }

inline int CountTrailingZeros(unsigned mask) { return __builtin_ctz(mask); }

// The first character at or after p that is not white space, or end.
inline const char* SkipWhiteSpace(const char* p, const char* end) {
#if defined(__SSE2__)
    // Indentation comes in long runs of spaces: test 16 characters at a time.
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                                     _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')),
                                                     _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
        if (other != 0) return p + CountTrailingZeros(other);
        p += 16;
    }
#endif
    while (p < end && IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The first quote or backslash at or after p, or end.
inline const char* FindQuoteOrBackslash(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                         _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return p + CountTrailingZeros(mask);
        p += 16;
    }
#endif
    while (p < end && *p != '"' && *p != '\\') ++p;
    return p;
}

// Text held in memory: the fast path. The position never passes the end.
struct MemorySource {
    static constexpr bool CONTIGUOUS = true;
    const char* p;
    const char* end;

    int Peek() const { return p < end ? static_cast<unsigned char>(*p) : END; }
    int Read() { return p < end ? static_cast<unsigned char>(*p++) : END; }
    void Skip() {
        if (p < end) ++p;
    }
};

// A character stream read one character at a time, so that nothing after the value is consumed.
struct StreamSource {
    static constexpr bool CONTIGUOUS = false;
    std::istream& in;

    int Peek() const {
        const auto c = in.peek();
        return c == std::char_traits<char>::eof() ? END : static_cast<unsigned char>(c);
    }
    int Read() {
        const auto c = in.get();
        return c == std::char_traits<char>::eof() ? END : static_cast<unsigned char>(c);
    }
    void Skip() { in.get(); }
};

int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number word as a value: without ".", "e" or "E" a 64-bit integer, else a double; a word
// that does not read whole gives 0 of its kind.
void ReadNumberWord(std::string_view word, Value& out) {
    const char* first = word.data();
    const char* last = first + word.size();
    const bool isDouble = word.find_first_of(".eE") != std::string_view::npos;
    if (!isDouble) {
        std::int64_t v = 0;
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last) v = 0;
        out.variant().emplace<std::int64_t>(v);
        return;
    }
    double d = 0;
    const auto r = std::from_chars(first, last, d);
    if (r.ec != std::errc() || r.ptr != last || word.find_first_of("iInN") != std::string_view::npos) d = 0;
    out.variant().emplace<double>(d);
}

// Reads a run of decimal digits into mantissa (wrapping when there are too many: callers count
// them), eight at a time where it can.
inline const char* ReadDigits(const char* q, const char* end, std::uint64_t& mantissa) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - q >= 8) {
            std::uint64_t v;
            std::memcpy(&v, q, sizeof v);
            if ((v & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u ||
                ((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u) {
                break;
            }
            v -= 0x3030303030303030u;
            v = v * 10 + (v >> 8);
            v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
                 (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
                32;
            mantissa = mantissa * 100000000u + static_cast<std::uint32_t>(v);
            q += 8;
        }
    }
    while (q < end && static_cast<unsigned>(*q - '0') < 10) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        ++q;
    }
    return q;
}

constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The correctly rounded double of a decimal with up to 19 digits, from the digits already read,
// as from_chars would give it. Only normal results are taken: one that needs the slow digit
// comparison, one that rounds to a subnormal or zero and one out of range are left to from_chars,
// which decides them (an out-of-range word reads as 0).
inline bool ReadLongDouble(bool negative, std::uint64_t mantissa, int digits, int power, double& d) {
    using Format = fast_float::binary_format<double>;
    if (digits > 19) return false;
    const fast_float::adjusted_mantissa am = fast_float::compute_float<Format>(power, mantissa);
    if (am.power2 <= 0 || am.power2 >= Format::infinite_power()) return false;
    fast_float::to_float(negative, am, d);
    return true;
}

// Reads the plain forms (-?digits(.digits*)?([eE][+-]?digits)?) that make up almost every number
// word. A double is taken directly only where one exact multiplication or division gives the
// correctly rounded result, which is what from_chars gives; everything else goes to from_chars.
// Returns the end of the word, or null when the word must be read the general way.
inline const char* ReadPlainNumber(const char* p, const char* end, Value& out) {
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    std::uint64_t mantissa = 0;
    int digits = 0;
    const char* intStart = q;
    q = ReadDigits(q, end, mantissa);
    digits = static_cast<int>(q - intStart);
    if (digits == 0) return nullptr;
    bool isDouble = false;
    int fraction = 0;
    if (q < end && *q == '.') {
        isDouble = true;
        const char* fracStart = ++q;
        q = ReadDigits(q, end, mantissa);
        fraction = static_cast<int>(q - fracStart);
        digits += fraction;
    }
    int exponent = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        isDouble = true;
        ++q;
        bool negativeExponent = false;
        if (q < end && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
        const char* expStart = q;
        while (q < end && static_cast<unsigned>(*q - '0') < 10) {
            exponent = exponent * 10 + (*q - '0');
            ++q;
            if (q - expStart > 4) return nullptr;
        }
        if (q == expStart) return nullptr;
        if (negativeExponent) exponent = -exponent;
    }
    if (q < end && !IsWordBreak(static_cast<unsigned char>(*q))) return nullptr;
    if (!isDouble) {
        if (digits > 18) return nullptr;
        const auto v = static_cast<std::int64_t>(mantissa);
        out.variant().emplace<std::int64_t>(negative ? -v : v);
        return q;
    }
    const int power = exponent - fraction;
    double d;
    if (digits <= 19 && mantissa == 0) {
        d = negative ? -0.0 : 0.0;
    } else if (digits <= 19 && mantissa <= (std::uint64_t(1) << 53) && power >= -22 && power <= 22) {
        d = static_cast<double>(mantissa);
        d = power >= 0 ? d * EXACT_POWERS_OF_TEN[power] : d / EXACT_POWERS_OF_TEN[-power];
        if (negative) d = -d;
    } else if (!ReadLongDouble(negative, mantissa, digits, power, d)) {
        // A plain double word holds no letter but e or E, so this is all the general reading does.
        const auto r = std::from_chars(p, q, d);
        if (r.ec != std::errc() || r.ptr != q) d = 0;
    }
    out.variant().emplace<double>(d);
    return q;
}

// Which token each next character gives; 0 for the start of a word.
struct TokenTable {
    std::uint8_t table[256] = {};
    constexpr TokenTable() {
        table[static_cast<unsigned char>(',')] = TOKEN::COMMA;
        table[static_cast<unsigned char>('-')] = TOKEN::NUMBER;
        for (int c = '0'; c <= '9'; ++c) table[c] = TOKEN::NUMBER;
        table[static_cast<unsigned char>(':')] = TOKEN::COLON;
        table[static_cast<unsigned char>('"')] = TOKEN::STRING;
        table[static_cast<unsigned char>('[')] = TOKEN::SQUARED_OPEN;
        table[static_cast<unsigned char>(']')] = TOKEN::SQUARED_CLOSE;
        table[static_cast<unsigned char>('{')] = TOKEN::CURLY_OPEN;
        table[static_cast<unsigned char>('}')] = TOKEN::CURLY_CLOSE;
    }
};
constexpr TokenTable TOKENS;

// The working stacks of a parse. Open containers collect their members on them (values for
// arrays, entries for objects) and move them into a container of the exact size when they close.
struct ParseStacks {
    struct Frame {
        std::size_t valueStart;
        std::size_t entryStart;
        bool isObject;
    };

    std::vector<Frame> frames;
    std::vector<Value> values;
    std::vector<ValueMap::Entry> entries;
    std::string decoded;  // a string with escapes, decoded before it is copied out
    bool inUse = false;

    // Empties the stacks (a parse stopped by an error leaves members on them) and lets go of any
    // that grew large, so a thread does not keep the memory of one huge document.
    void Reset() noexcept {
        constexpr std::size_t KEEP_BYTES = std::size_t(1) << 20;
        frames.clear();
        values.clear();
        entries.clear();
        if (values.capacity() * sizeof(Value) > KEEP_BYTES) std::vector<Value>().swap(values);
        if (entries.capacity() * sizeof(ValueMap::Entry) > KEEP_BYTES) std::vector<ValueMap::Entry>().swap(entries);
        if (decoded.capacity() > KEEP_BYTES) std::string().swap(decoded);
    }
};

// Lends a parse the stacks of its thread, kept from parse to parse: reading document after
// document does not grow and free them each time (large transient blocks also make the
// allocator hand memory back and fault it in again). A parse started while they are lent gets
// its own.
class ParseStacksLease {
public:
    ParseStacksLease() {
        thread_local ParseStacks shared;
        if (shared.inUse) {
            own_ = std::make_unique<ParseStacks>();
            stacks_ = own_.get();
        } else {
            shared.inUse = true;
            stacks_ = &shared;
        }
    }
    ~ParseStacksLease() {
        if (!own_) {
            stacks_->Reset();
            stacks_->inUse = false;
        }
    }
    ParseStacksLease(const ParseStacksLease&) = delete;
    ParseStacksLease& operator=(const ParseStacksLease&) = delete;

    ParseStacks& get() const noexcept { return *stacks_; }

private:
    std::unique_ptr<ParseStacks> own_;
    ParseStacks* stacks_;
};

template <class Source>
class ParserImpl {
public:
    using Entry = ValueMap::Entry;

    ParserImpl(Source source, bool ignoreCase)
        : src_(source),
          ignoreCase_(ignoreCase),
          stack_(lease_.get().frames),
          values_(lease_.get().values),
          entries_(lease_.get().entries),
          decoded_(lease_.get().decoded) {}

    Value ParseValue() {
        const TOKEN token = NextToken();
        if (token != TOKEN::CURLY_OPEN && token != TOKEN::SQUARED_OPEN) {
            ParseScalar(token, root_);
            return std::move(root_);
        }
        Open(token);
        Run();
        return std::move(root_);
    }

private:
    // A finished value goes straight to its place: the root, the open object's last entry or the
    // open array's end.
    using Frame = ParseStacks::Frame;

    void Open(TOKEN token) {
        if (stack_.size() >= static_cast<std::size_t>(MAX_NESTING_DEPTH)) throw NestingTooDeepError();
        src_.Skip();  // the opening brace or bracket
        stack_.push_back(Frame{values_.size(), entries_.size(), token == TOKEN::CURLY_OPEN});
    }

    // Where the next finished value of the current container goes.
    Value& Slot() {
        if (stack_.empty()) return root_;
        if (stack_.back().isObject) return entries_.back().value;
        return values_.emplace_back();
    }

    void Close() {
        const Frame frame = stack_.back();
        stack_.pop_back();
        // The slot is taken only once the members are off the stacks (taking it may grow them), and
        // it holds none, so the container is built straight into it.
        if (frame.isObject) {
            const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(frame.entryStart);
            ValueMap map(ignoreCase_);
            map.Assign(std::vector<Entry>(std::make_move_iterator(first), std::make_move_iterator(entries_.end())));
            entries_.erase(first, entries_.end());
            Slot().variant().template emplace<ValueMap>(std::move(map));
        } else {
            const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart);
            ValueList list(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
            values_.erase(first, values_.end());
            Slot().variant().template emplace<ValueList>(std::move(list));
        }
    }

    // A malformed object or array reads as none in its place; the enclosing one goes on.
    void Abandon() {
        const Frame frame = stack_.back();
        stack_.pop_back();
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart), values_.end());
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(frame.entryStart), entries_.end());
        Slot() = Value();
    }

    void Run() {
        while (!stack_.empty()) {
            const TOKEN token = NextToken();
            if (!stack_.back().isObject) {
                switch (token) {
                    case TOKEN::NONE: Abandon(); break;
                    case TOKEN::COMMA: break;
                    case TOKEN::SQUARED_CLOSE: Close(); break;
                    case TOKEN::COLON:
                        // A colon cannot stand for a value; left unread it would be seen again forever.
                        src_.Skip();
                        Abandon();
                        break;
                    case TOKEN::CURLY_OPEN:
                    case TOKEN::SQUARED_OPEN: Open(token); break;
                    default: ParseScalar(token, values_.emplace_back()); break;
                }
                continue;
            }
            switch (token) {
                case TOKEN::NONE: Abandon(); continue;
                case TOKEN::COMMA: continue;
                case TOKEN::CURLY_CLOSE: Close(); continue;
                default: break;
            }
            Entry& entry = entries_.emplace_back();
            ReadString(entry.key);
            if (NextToken() != TOKEN::COLON) {
                Abandon();
                continue;
            }
            src_.Skip();  // the colon
            const TOKEN valueToken = NextToken();
            if (valueToken == TOKEN::CURLY_OPEN || valueToken == TOKEN::SQUARED_OPEN) {
                Open(valueToken);
            } else {
                ParseScalar(valueToken, entries_.back().value);
            }
        }
    }

    void ParseScalar(TOKEN token, Value& out) {
        switch (token) {
            case TOKEN::STRING: ReadString(out.variant().template emplace<std::string>()); return;
            case TOKEN::NUMBER: ParseNumber(out); return;
            case TOKEN::TRUE: out.variant().template emplace<bool>(true); return;
            case TOKEN::FALSE: out.variant().template emplace<bool>(false); return;
            default: return;  // the slot already holds none
        }
    }

    void EatWhiteSpace() {
        if constexpr (Source::CONTIGUOUS) {
            if (src_.p < src_.end && IsWhiteSpace(static_cast<unsigned char>(*src_.p))) {
                src_.p = SkipWhiteSpace(src_.p + 1, src_.end);
            }
        } else {
            while (IsWhiteSpace(src_.Peek())) src_.Skip();
        }
    }

    TOKEN NextToken() {
        EatWhiteSpace();
        const int c = src_.Peek();
        if (c == END) return TOKEN::NONE;
        const auto token = static_cast<TOKEN>(TOKENS.table[c]);
        switch (token) {
            case TOKEN::COMMA:
            case TOKEN::SQUARED_CLOSE:
            case TOKEN::CURLY_CLOSE: src_.Skip(); return token;
            case TOKEN::NONE: break;
            default: return token;
        }
        const std::string_view word = NextWord();
        if (word == "true") return TOKEN::TRUE;
        if (word == "false") return TOKEN::FALSE;
        if (word == "null") return TOKEN::NULL_;
        return TOKEN::NONE;
    }

    // Consumes characters up to the next word break or the end of the text.
    std::string_view NextWord() {
        if constexpr (Source::CONTIGUOUS) {
            const char* start = src_.p;
            while (src_.p < src_.end && !IsWordBreak(static_cast<unsigned char>(*src_.p))) ++src_.p;
            return std::string_view(start, static_cast<std::size_t>(src_.p - start));
        } else {
            word_.clear();
            for (int c = src_.Peek(); c != END && !IsWordBreak(c); c = src_.Peek()) {
                word_.push_back(static_cast<char>(c));
                src_.Skip();
            }
            return word_;
        }
    }

    void ParseNumber(Value& out) {
        if constexpr (Source::CONTIGUOUS) {
            if (const char* next = ReadPlainNumber(src_.p, src_.end, out)) {
                src_.p = next;
                return;
            }
        }
        ReadNumberWord(NextWord(), out);
    }

    void AppendCodeUnit(std::string& out, std::uint32_t unit) {
        if (highSurrogate_ != 0) {
            const std::uint32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                Utf::AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            Utf::AppendUtf8(out, 0xFFFD);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            Utf::AppendUtf8(out, 0xFFFD);
        } else {
            Utf::AppendUtf8(out, unit);
        }
    }

    void FlushSurrogate(std::string& out) {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            Utf::AppendUtf8(out, 0xFFFD);
        }
    }

    // Consumes the opening character (normally the quote) and copies up to the closing quote or the end.
    void ReadString(std::string& out) {
        src_.Skip();
        highSurrogate_ = 0;
        if constexpr (Source::CONTIGUOUS) {
            ReadStringInMemory(out);
            return;
        }
        out.clear();
        for (;;) {
            int c = src_.Read();
            if (c == END || c == '"') break;
            if (c != '\\') {
                FlushSurrogate(out);
                out.push_back(static_cast<char>(c));
                continue;
            }
            c = src_.Read();
            if (c == END) break;
            if (c == 'u') {
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = HexValue(src_.Read());
                    if (h < 0) throw FormatError("Could not find any recognizable digits.");
                    unit = unit * 16 + static_cast<std::uint32_t>(h);
                }
                AppendCodeUnit(out, unit);
                continue;
            }
            FlushSurrogate(out);
            if (const char decoded = SimpleEscape(c)) out.push_back(decoded);
        }
        FlushSurrogate(out);
    }

    // The character a one-letter escape stands for; 0 for an unknown escape, which is dropped
    // with its backslash.
    static char SimpleEscape(int c) {
        switch (c) {
            case '"':
            case '\\':
            case '/': return static_cast<char>(c);
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            default: return 0;
        }
    }

    static char* PutUtf8(char* w, std::uint32_t cp) {
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *w++ = static_cast<char>(0xC0 | (cp >> 6));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (cp >> 12));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (cp >> 18));
            *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return w;
    }

    // Writes the UTF-8 of one UTF-16 code unit of a \u escape, pairing surrogates through `high`
    // (the high half still waiting for its low half, or 0); a half without its partner is U+FFFD.
    static char* PutCodeUnit(char* w, std::uint32_t unit, std::uint32_t& high) {
        if (high != 0) {
            const std::uint32_t pending = high;
            high = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) return PutUtf8(w, 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00));
            w = PutUtf8(w, 0xFFFD);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high = unit;
            return w;
        }
        return PutUtf8(w, (unit >= 0xDC00 && unit <= 0xDFFF) ? 0xFFFD : unit);
    }

    // The text in memory: most strings hold no escape and take one scan and one copy. With escapes
    // the text is decoded through a cursor into a buffer kept from string to string, room made
    // once per plain run or escape, and copied out at its exact size.
    void ReadStringInMemory(std::string& out) {
        const char* p = src_.p;
        const char* const end = src_.end;
        const char* stop = FindQuoteOrBackslash(p, end);
        if (stop == end || *stop == '"') {
            out.assign(p, static_cast<std::size_t>(stop - p));
            src_.p = stop == end ? end : stop + 1;
            return;
        }
        std::string& buffer = decoded_;
        std::size_t used = 0;
        auto room = [&buffer, &used](std::size_t n) {
            if (buffer.size() < used + n) buffer.resize(std::max(buffer.size() * 2, used + n + 64));
            return buffer.data() + used;
        };
        std::uint32_t high = 0;  // a high surrogate waiting for its low half
        auto flush = [&] {
            if (high != 0) {
                char* w = room(3);
                used = static_cast<std::size_t>(PutUtf8(w, 0xFFFD) - buffer.data());
                high = 0;
            }
        };
        for (;;) {
            if (stop != p) {
                flush();
                const auto n = static_cast<std::size_t>(stop - p);
                std::memcpy(room(n), p, n);
                used += n;
                p = stop;
            }
            if (p == end || *p++ == '"') break;
            if (p == end) break;  // a backslash at the end
            const int c = static_cast<unsigned char>(*p++);
            if (c == 'u') {
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = p == end ? -1 : HexValue(static_cast<unsigned char>(*p++));
                    if (h < 0) throw FormatError("Could not find any recognizable digits.");
                    unit = unit * 16 + static_cast<std::uint32_t>(h);
                }
                char* w = room(8);
                used = static_cast<std::size_t>(PutCodeUnit(w, unit, high) - buffer.data());
            } else {
                flush();
                if (const char decoded = SimpleEscape(c)) {
                    *room(1) = decoded;
                    ++used;
                }
            }
            stop = FindQuoteOrBackslash(p, end);
        }
        flush();
        out.assign(buffer.data(), used);
        src_.p = p;
    }

    Source src_;
    bool ignoreCase_;
    std::uint32_t highSurrogate_ = 0;
    Value root_;
    ParseStacksLease lease_;
    std::vector<Frame>& stack_;
    std::vector<Value>& values_;
    std::vector<Entry>& entries_;
    std::string& decoded_;
    std::string word_;
};

}  // namespace

Value ZanvoJson::Parser::Parse(std::string_view json, bool ignoreCase) {
    ParserImpl<MemorySource> parser(MemorySource{json.data(), json.data() + json.size()}, ignoreCase);
    return parser.ParseValue();
}

Value ZanvoJson::Parser::Parse(std::istream& reader, bool ignoreCase) {
    ParserImpl<StreamSource> parser(StreamSource{reader}, ignoreCase);
    return parser.ParseValue();
}

Value ZanvoJson::Deserialize(std::string_view json, bool ignoreCase) {
    if (json.empty()) return Value();
    return Parser::Parse(json, ignoreCase);
}

Value ZanvoJson::Deserialize(std::istream* reader, bool ignoreCase) {
    if (!reader) throw ArgumentNullError("reader");
    return Parser::Parse(*reader, ignoreCase);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Appends to a string through a raw cursor: room is made in large steps, and the string is cut
// to what was written when the sink goes (also when writing stops on an exception).
class Sink {
public:
    explicit Sink(std::string& out) : out_(out) {
        const std::size_t used = out_.size();
        out_.resize(used + 64);
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    ~Sink() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Makes room for n more characters and returns where they go; Advance says how many were used.
    [[gnu::always_inline]] char* Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
        return p_;
    }
    [[gnu::always_inline]] void Advance(char* to) { p_ = to; }
    [[gnu::always_inline]] void Put(char c) { *Room(1) = c, ++p_; }
    [[gnu::always_inline]] void Put(const char* s, std::size_t n) {
        std::memcpy(Room(n), s, n);
        p_ += n;
    }
    void Put(std::string_view s) { Put(s.data(), s.size()); }
    void Fill(char c, std::size_t n) {
        std::memset(Room(n), c, n);
        p_ += n;
    }

private:
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n + 256));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* p_;
    char* end_;
};

constexpr char HEX[] = "0123456789abcdef";

// The escaped form of every ASCII character: length and text.
struct EscapeTable {
    struct Form {
        std::uint8_t length = 0;
        char text[6] = {};
    };
    Form forms[128];
    constexpr EscapeTable() {
        for (int c = 0; c < 128; ++c) {
            Form& f = forms[c];
            auto set = [&f](const char* s) {
                f.length = 0;
                while (s[f.length]) {
                    f.text[f.length] = s[f.length];
                    ++f.length;
                }
            };
            switch (c) {
                case '\\': set("\\\\"); continue;
                case '"': set("\\\""); continue;
                case '\b': set("\\b"); continue;
                case '\t': set("\\t"); continue;
                case '\n': set("\\n"); continue;
                case '\f': set("\\f"); continue;
                case '\r': set("\\r"); continue;
                default: break;
            }
            if (c >= 32 && c <= 126) {
                f.length = 1;
                f.text[0] = static_cast<char>(c);
            } else {
                f.length = 6;
                f.text[0] = '\\';
                f.text[1] = 'u';
                f.text[2] = '0';
                f.text[3] = '0';
                f.text[4] = HEX[(c >> 4) & 15];
                f.text[5] = HEX[c & 15];
            }
        }
    }
};
constexpr EscapeTable ESCAPES;

inline void PutEscapedUnit(Sink& out, std::uint32_t unit) {
    if (unit < 128) {
        const auto& f = ESCAPES.forms[unit];
        out.Put(f.text, f.length);
        return;
    }
    const char esc[6] = {'\\', 'u', HEX[(unit >> 12) & 15], HEX[(unit >> 8) & 15], HEX[(unit >> 4) & 15], HEX[unit & 15]};
    out.Put(esc, 6);
}

// Decodes one UTF-8 sequence at s[i]; malformed input gives U+FFFD and advances one byte.
inline std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t len;
    std::uint32_t min;
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; min = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (i + len > s.size()) { ++i; return 0xFFFD; }
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += len;
    return cp;
}

struct PlainTable {
    bool table[256] = {};
    constexpr PlainTable() {
        for (int c = 32; c <= 126; ++c) table[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable PLAIN;

// Writes \uXXXX for one UTF-16 code unit, or the short escape or the character itself below 128.
// Room for six characters must be there.
[[gnu::always_inline]] inline char* EscapeUnit(char* w, std::uint32_t unit) {
    if (unit < 128) {
        const auto& f = ESCAPES.forms[unit];
        std::memcpy(w, f.text, 6);
        return w + f.length;
    }
    w[0] = '\\';
    w[1] = 'u';
    w[2] = HEX[(unit >> 12) & 15];
    w[3] = HEX[(unit >> 8) & 15];
    w[4] = HEX[(unit >> 4) & 15];
    w[5] = HEX[unit & 15];
    return w + 6;
}

// Copies the run of characters at the start of s that are written as they are, and returns its
// length. Up to 16 characters past the run may be stored at w as well: the caller has room for them.
inline std::size_t CopyPlainRun(const char* s, std::size_t n, char* w) {
    std::size_t i = 0;
#if defined(__SSE2__)
    while (n - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i), chunk);
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8(31)),
                                                _mm_cmplt_epi8(chunk, _mm_set1_epi8(127)));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
        const unsigned plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
        if (plain != 0xFFFFu) return i + static_cast<std::size_t>(CountTrailingZeros(~plain & 0xFFFFu));
        i += 16;
    }
#endif
    while (i < n && PLAIN.table[static_cast<unsigned char>(s[i])]) {
        w[i] = s[i];
        ++i;
    }
    return i;
}

void PutQuoted(Sink& out, std::string_view s) {
    // No input byte writes more than six characters, and a sequence begun in a chunk may run three
    // bytes past it: room is made once per chunk, so a huge string does not ask for six times its size.
    constexpr std::size_t CHUNK = 4096;
    const char* const data = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    char* w = out.Room(std::min(n, CHUNK) * 6 + 40);
    *w++ = '"';
    while (i < n) {
        const std::size_t chunkEnd = std::min(n, i + CHUNK);
        if (i != 0) {
            out.Advance(w);
            w = out.Room((chunkEnd - i) * 6 + 40);
        }
        while (i < chunkEnd) {
            const std::size_t run = CopyPlainRun(data + i, chunkEnd - i, w);
            w += run;
            i += run;
            if (i >= chunkEnd) break;
            const unsigned char c = static_cast<unsigned char>(data[i]);
            if (c < 0x80) {
                w = EscapeUnit(w, c);
                ++i;
                continue;
            }
            std::uint32_t cp = DecodeUtf8(s, i);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                w = EscapeUnit(w, 0xD800 + (cp >> 10));
                w = EscapeUnit(w, 0xDC00 + (cp & 0x3FF));
            } else {
                w = EscapeUnit(w, cp);
            }
        }
    }
    *w++ = '"';
    out.Advance(w);
}

// The invariant text form of a float or double: shortest round-trip digits, fixed notation for
// decimal exponents from -4 to precision - 1, else d.dddE+xx.
template <class F>
void PutFloating(Sink& out, F value, int precision) {
    if (std::isnan(value)) { out.Put("NaN", 3); return; }
    if (std::isinf(value)) {
        if (value < 0) out.Put("-Infinity", 9);
        else out.Put("Infinity", 8);
        return;
    }
    char* w = out.Room(48);
    if (std::signbit(value)) *w++ = '-';
    if (value == 0) {
        *w++ = '0';
        out.Advance(w);
        return;
    }
    // A whole number below 10^precision is written in fixed notation, and its own digits are its
    // shortest form: neighbouring values there are at most 1 apart.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude < EXACT_POWERS_OF_TEN[precision] && std::trunc(magnitude) == magnitude) {
        w = std::to_chars(w, w + 24, static_cast<std::int64_t>(magnitude)).ptr;
        out.Advance(w);
        return;
    }
    // The shortest digits, as d[.ddd]e[+-]xx.
    char buf[40];
    const char* const last = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    char digits[24];
    int n = 0;
    const char* q = buf;
    digits[n++] = *q++;
    if (*q == '.') {
        for (++q; *q != 'e'; ++q) digits[n++] = *q;
    }
    ++q;  // the e
    const bool negativeExp = *q++ == '-';
    int exp = 0;
    for (; q < last; ++q) exp = exp * 10 + (*q - '0');
    if (negativeExp) exp = -exp;

    if (exp >= precision || exp < -4) {
        *w++ = digits[0];
        if (n > 1) {
            *w++ = '.';
            std::memcpy(w, digits + 1, static_cast<std::size_t>(n - 1));
            w += n - 1;
        }
        *w++ = 'E';
        *w++ = exp < 0 ? '-' : '+';
        const int a = exp < 0 ? -exp : exp;
        if (a < 10) *w++ = '0';
        w = std::to_chars(w, w + 8, a).ptr;
    } else if (exp < 0) {
        *w++ = '0';
        *w++ = '.';
        std::memset(w, '0', static_cast<std::size_t>(-exp - 1));
        w += -exp - 1;
        std::memcpy(w, digits, static_cast<std::size_t>(n));
        w += n;
    } else if (n <= exp + 1) {
        std::memcpy(w, digits, static_cast<std::size_t>(n));
        w += n;
        std::memset(w, '0', static_cast<std::size_t>(exp + 1 - n));
        w += exp + 1 - n;
    } else {
        std::memcpy(w, digits, static_cast<std::size_t>(exp + 1));
        w += exp + 1;
        *w++ = '.';
        std::memcpy(w, digits + exp + 1, static_cast<std::size_t>(n - exp - 1));
        w += n - exp - 1;
    }
    out.Advance(w);
}

template <class I>
void PutInteger(Sink& out, I v) {
    char* w = out.Room(24);
    out.Advance(std::to_chars(w, w + 24, v).ptr);
}

class Writer {
public:
    Writer(std::string& out, bool indent) : out_(out), indent_(indent) {}

    void Write(const ValueMap& root) {
        Open('{');
        stack_.push_back(Frame{&root, nullptr, 0});
        Drain();
    }

    void Write(const Value& root) {
        if (WriteScalarOrOpen(root)) Drain();
    }

private:
    void Drain() {
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            const bool isMap = f.map != nullptr;
            const std::size_t size = isMap ? f.map->size() : f.list->size();
            if (f.next == size) {
                indentation_ -= ZanvoJson::Serializer::INDENT_STEP;
                if (indent_ && size > 0) NewLine();
                out_.Put(isMap ? '}' : ']');
                stack_.pop_back();
                continue;
            }
            if (f.next > 0) out_.Put(',');
            if (indent_) NewLine();
            const Value* child;
            if (isMap) {
                const auto& entry = *(f.map->begin() + static_cast<std::ptrdiff_t>(f.next));
                PutQuoted(out_, entry.key);
                if (indent_) {
                    out_.Put(": ", 2);
                } else {
                    out_.Put(':');
                }
                child = &entry.value;
            } else {
                child = &(*f.list)[f.next];
            }
            ++f.next;
            WriteScalarOrOpen(*child);
        }
    }

    struct Frame {
        const ValueMap* map;
        const ValueList* list;
        std::size_t next;
    };

    void NewLine() {
        char* w = out_.Room(static_cast<std::size_t>(indentation_) + 1);
        *w = '\n';
        std::memset(w + 1, ZanvoJson::Serializer::INDENT_CHAR, static_cast<std::size_t>(indentation_));
        out_.Advance(w + 1 + indentation_);
    }

    void Open(char bracket) {
        if (stack_.size() >= static_cast<std::size_t>(MAX_NESTING_DEPTH)) throw NestingTooDeepError();
        out_.Put(bracket);
        indentation_ += ZanvoJson::Serializer::INDENT_STEP;
    }

    // Writes a scalar, or opens a container and pushes it; returns whether a container was opened.
    bool WriteScalarOrOpen(const Value& v) {
        switch (v.kind()) {
            case ValueKind::None: out_.Put("null", 4); return false;
            case ValueKind::Bool:
                if (v.As<bool>()) out_.Put("true", 4);
                else out_.Put("false", 5);
                return false;
            case ValueKind::Char:
                out_.Put('"');
                PutEscapedUnit(out_, v.As<char16_t>());
                out_.Put('"');
                return false;
            case ValueKind::Int32: PutInteger(out_, v.As<std::int32_t>()); return false;
            case ValueKind::Int64: PutInteger(out_, v.As<std::int64_t>()); return false;
            case ValueKind::UInt64: PutInteger(out_, v.As<std::uint64_t>()); return false;
            case ValueKind::Float: PutFloating(out_, v.As<float>(), 7); return false;
            case ValueKind::Double: PutFloating(out_, v.As<double>(), 15); return false;
            case ValueKind::Decimal: out_.Put(v.As<Decimal>().ToString()); return false;
            case ValueKind::String: PutQuoted(out_, v.AsString()); return false;
            case ValueKind::Bytes: PutQuoted(out_, ToBase64(v.As<Bytes>())); return false;
            case ValueKind::Guid: PutQuoted(out_, v.As<Guid>().ToString()); return false;
            case ValueKind::DateTime: PutQuoted(out_, v.As<DateTime>().ToString()); return false;
            case ValueKind::List:
                Open('[');
                stack_.push_back(Frame{nullptr, &v.AsList(), 0});
                return true;
            case ValueKind::Map:
                Open('{');
                stack_.push_back(Frame{&v.AsMap(), nullptr, 0});
                return true;
        }
        return false;
    }

    Sink out_;
    bool indent_;
    int indentation_ = 0;
    std::vector<Frame> stack_;
};

}  // namespace

void ZanvoJson::AppendQuoted(std::string& out, std::string_view s) {
    Sink sink(out);
    PutQuoted(sink, s);
}

void ZanvoJson::AppendQuoted(std::string& out, char16_t unit) {
    Sink sink(out);
    sink.Put('"');
    PutEscapedUnit(sink, unit);
    sink.Put('"');
}

void ZanvoJson::AppendDouble(std::string& out, double value) {
    Sink sink(out);
    PutFloating(sink, value, 15);
}

void ZanvoJson::AppendFloat(std::string& out, float value) {
    Sink sink(out);
    PutFloating(sink, value, 7);
}

void ZanvoJson::Serializer::Serialize(const Value& obj, std::string& out, bool indent) {
    Writer writer(out, indent);
    writer.Write(obj);
}

void ZanvoJson::SerializeTo(const Value& obj, std::string& out, bool indent) { Serializer::Serialize(obj, out, indent); }

void ZanvoJson::SerializeTo(const ValueMap& obj, std::string& out, bool indent) {
    Writer writer(out, indent);
    writer.Write(obj);
}

std::string ZanvoJson::Serialize(const Value& obj, const ZanvoSerializerMapping*, bool indent) {
    std::string out;
    Serializer::Serialize(obj, out, indent);
    return out;
}

void ZanvoJson::Serialize(const Value& obj, std::ostream* writer, const ZanvoSerializerMapping*, bool indent) {
    if (!writer) throw ArgumentNullError("writer");
    std::string out;
    Serializer::Serialize(obj, out, indent);
    writer->write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace Zanvo::Common::Serialization::Parsing
