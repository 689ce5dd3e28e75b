// The JSON reader and writer exactly as they were before they were made fast, kept so that tests
// and the fuzz target can check that the fast ones read every text and write every tree the same.
#include "common/serialization/ReferenceJson.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

namespace Zanvo::Common::Serialization::Testing {

using Parsing::ZanvoJson;

namespace {

using TOKEN = ZanvoJson::Parser::TOKEN;

// Lies outside 0 to 255, the range Peek and Read give for real characters, so the byte 0xFF is not
// mistaken for the end.
constexpr int END = -1;

// END is not white space, so loops that skip blanks stop at the end of the text.
inline bool IsWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Word breaks end bare words (numbers, true, false, null and anything unknown).
struct WordBreakTable {
    bool table[256] = {};
    constexpr WordBreakTable() {
        // Runs at compile time. The cast keeps the index in 0 to 255 where char is signed.
        for (const char* p = ZanvoJson::WORD_BREAK; *p; ++p) table[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr WordBreakTable WORD_BREAKS;
// Test for END before calling this: the cast would turn -1 into 255 and look up an ordinary byte.
inline bool IsWordBreak(int c) { return WORD_BREAKS.table[static_cast<unsigned char>(c)]; }

// Text held in memory: the fast path.
struct MemorySource {
    // Tells the parser that p and end can be scanned directly instead of one Peek and Skip at a
    // time.
    static constexpr bool CONTIGUOUS = true;
    const char* p;
    const char* end;

    // The conversion to unsigned char keeps bytes from 128 up positive, apart from END.
    int Peek() const { return p < end ? static_cast<unsigned char>(*p) : END; }
    int Read() { return p < end ? static_cast<unsigned char>(*p++) : END; }
    void Skip() { ++p; }
};

// A character stream read one character at a time, so that nothing after the value is consumed.
struct StreamSource {
    static constexpr bool CONTIGUOUS = false;
    // Only a reference, so the stream must outlive the parser.
    std::istream& in;

    int Peek() const {
        // Peeking leaves the character in the stream, which is how the parser can see where a
        // number ends without taking what follows it.
        const auto c = in.peek();
        return c == std::char_traits<char>::eof() ? END : static_cast<unsigned char>(c);
    }
    int Read() {
        const auto c = in.get();
        return c == std::char_traits<char>::eof() ? END : static_cast<unsigned char>(c);
    }
    void Skip() { in.get(); }
};

// Gives -1 for any other character and for END, so the caller needs one test for both a bad and a
// missing digit.
int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses without recursion: open containers live on stack_, finished values on values_, so deep
// nesting costs heap memory and not call stack. The source type is a template parameter, which
// lets one set of rules serve both memory and streams.
template <class Source>
class ParserImpl {
public:
    ParserImpl(Source source, bool ignoreCase) : src_(source), ignoreCase_(ignoreCase) {}

    Value ParseValue() {
        const TOKEN token = NextToken();
        // A scalar at the root needs no frame. Text after the root value is not looked at.
        if (token != TOKEN::CURLY_OPEN && token != TOKEN::SQUARED_OPEN) return ParseScalar(token);
        Open(token);
        Run();
        // When Run returns, stack_ is empty and the one value left is the finished root.
        Value root = std::move(values_.back());
        values_.pop_back();
        return root;
    }

private:
    // Open containers collect their members on shared stacks (values_, and keys_ for objects) and
    // move them into a container of the exact size when they close.
    struct Frame {
        // The heights of values_ and keys_ when the container was opened; whatever lies above them
        // belongs to it or to containers nested inside it.
        std::size_t valueStart;
        std::size_t keyStart;
        bool isObject;
    };

    void Open(TOKEN token) {
        // Checked before anything is pushed, so at most MAX_NESTING_DEPTH containers are open at a
        // time.
        if (stack_.size() >= static_cast<std::size_t>(MAX_NESTING_DEPTH)) throw NestingTooDeepError();
        src_.Skip();  // the opening brace or bracket
        // NextToken left the bracket unread, so it had to be skipped first; the frame then starts
        // at the present tops of both stacks.
        stack_.push_back(Frame{values_.size(), keys_.size(), token == TOKEN::CURLY_OPEN});
    }

    // Replaces a container's members by the container itself. For [1,[2,3]] the values are 1, 2, 3
    // when the inner list closes; its frame starts at 1, so 2 and 3 move into a list and the stack
    // becomes 1, [2,3].
    void Close() {
        const Frame frame = stack_.back();
        stack_.pop_back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart);
        Value container;
        if (frame.isObject) {
            ValueMap map(ignoreCase_);
            const std::size_t n = values_.size() - frame.valueStart;
            map.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                // The i-th key belongs to the i-th value above the frame's starts. This holds
                // because a key is pushed only once its colon is read, and one value follows for
                // each key.
                map.Set(std::move(keys_[frame.keyStart + i]), std::move(values_[frame.valueStart + i]));
            }
            container = Value(std::move(map));
            keys_.resize(frame.keyStart);
        } else {
            // The move iterators take the elements over instead of copying whole subtrees.
            container = Value(ValueList(std::make_move_iterator(first), std::make_move_iterator(values_.end())));
        }
        // Drops the moved-from slots before the container takes their place.
        values_.resize(frame.valueStart);
        values_.push_back(std::move(container));
    }

    // A malformed object or array reads as none in its place; the enclosing one goes on.
    void Abandon() {
        const Frame frame = stack_.back();
        stack_.pop_back();
        values_.resize(frame.valueStart);
        keys_.resize(frame.keyStart);
        // Pushes exactly one value, as Close does, so a key waiting in the enclosing object still
        // gets its partner.
        values_.emplace_back();
    }

    // Handles one array element or one object member per round, with the top frame deciding which
    // rules apply. It ends when the outermost container is closed or abandoned.
    void Run() {
        while (!stack_.empty()) {
            const TOKEN token = NextToken();
            if (!stack_.back().isObject) {
                switch (token) {
                    // The end of the text arrives here too. Each round then abandons one more
                    // frame, so [[1 unwinds to a single none instead of looping.
                    case TOKEN::NONE: Abandon(); break;
                    // Commas are only skipped, not counted, so [1,,2] reads the same as [1,2].
                    case TOKEN::COMMA: break;
                    case TOKEN::SQUARED_CLOSE: Close(); break;
                    case TOKEN::COLON:
                        // A colon cannot stand for a value; left unread it would be seen again forever.
                        src_.Skip();
                        Abandon();
                        break;
                    case TOKEN::CURLY_OPEN:
                    case TOKEN::SQUARED_OPEN: Open(token); break;
                    // NextToken has already consumed a stray closing brace here, and ParseScalar
                    // turns it into a none element.
                    default: values_.push_back(ParseScalar(token)); break;
                }
                continue;
            }
            switch (token) {
                case TOKEN::NONE: Abandon(); continue;
                case TOKEN::COMMA: continue;
                case TOKEN::CURLY_CLOSE: Close(); continue;
                default: break;
            }
            std::string key;
            ReadString(key);
            // The key is not on keys_ yet, so abandoning the object leaves both stacks in step.
            if (NextToken() != TOKEN::COLON) {
                Abandon();
                continue;
            }
            src_.Skip();  // the colon
            keys_.push_back(std::move(key));
            const TOKEN valueToken = NextToken();
            if (valueToken == TOKEN::CURLY_OPEN || valueToken == TOKEN::SQUARED_OPEN) {
                // No value is pushed now; closing or abandoning the new container supplies the one
                // that belongs to the key.
                Open(valueToken);
            } else {
                values_.push_back(ParseScalar(valueToken));
            }
        }
    }

    // Expects the reading position NextToken leaves: strings and numbers are still unread, while
    // true, false and null are already consumed. Other tokens, null among them, give none.
    Value ParseScalar(TOKEN token) {
        switch (token) {
            case TOKEN::STRING: {
                std::string s;
                ReadString(s);
                return Value(std::move(s));
            }
            case TOKEN::NUMBER: return ParseNumber();
            case TOKEN::TRUE: return Value(true);
            case TOKEN::FALSE: return Value(false);
            default: return Value();
        }
    }

    void EatWhiteSpace() {
        // A compile-time choice, since StreamSource has no p or end for the first branch to use.
        if constexpr (Source::CONTIGUOUS) {
            while (src_.p < src_.end && IsWhiteSpace(static_cast<unsigned char>(*src_.p))) ++src_.p;
        } else {
            while (IsWhiteSpace(src_.Peek())) src_.Skip();
        }
    }

    // Callers rely on what is consumed. Commas, closing brackets and bare words are taken; opening
    // brackets, colons, quotes and the first character of a number stay for the caller to read or
    // skip.
    TOKEN NextToken() {
        EatWhiteSpace();
        const int c = src_.Peek();
        switch (c) {
            case END: return TOKEN::NONE;
            case ',': src_.Skip(); return TOKEN::COMMA;
            // Only the first character decides; ParseNumber reads the whole word again and judges
            // it.
            case '-':
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9': return TOKEN::NUMBER;
            case ':': return TOKEN::COLON;
            case '"': return TOKEN::STRING;
            case '[': return TOKEN::SQUARED_OPEN;
            case ']': src_.Skip(); return TOKEN::SQUARED_CLOSE;
            case '{': return TOKEN::CURLY_OPEN;
            case '}': src_.Skip(); return TOKEN::CURLY_CLOSE;
            default: break;
        }
        // The word may be empty if the character is itself a word break. That gives NONE with
        // nothing consumed, and Run still ends because each NONE removes a frame.
        const std::string_view word = NextWord();
        if (word == "true") return TOKEN::TRUE;
        if (word == "false") return TOKEN::FALSE;
        if (word == "null") return TOKEN::NULL_;
        return TOKEN::NONE;
    }

    // Consumes characters up to the next word break or the end of the text.
    std::string_view NextWord() {
        // In memory the result points straight into the text. For a stream it points into word_
        // and holds only until the next call.
        if constexpr (Source::CONTIGUOUS) {
            const char* start = src_.p;
            while (src_.p < src_.end && !IsWordBreak(static_cast<unsigned char>(*src_.p))) ++src_.p;
            return std::string_view(start, static_cast<std::size_t>(src_.p - start));
        } else {
            word_.clear();
            // The test for END must come before IsWordBreak, which cannot tell END from the byte
            // 255.
            for (int c = src_.Peek(); c != END && !IsWordBreak(c); c = src_.Peek()) {
                word_.push_back(static_cast<char>(c));
                src_.Skip();
            }
            return word_;
        }
    }

    Value ParseNumber() {
        const std::string_view word = NextWord();
        const char* first = word.data();
        const char* last = first + word.size();
        // A word with an exponent but no point is how large doubles are written; read it as a double.
        const bool isDouble = word.find_first_of(".eE") != std::string_view::npos;
        if (!isDouble) {
            std::int64_t v = 0;
            const auto r = std::from_chars(first, last, v);
            // The whole word must be a number that fits: 12x stops early and 9223372036854775808
            // overflows, and both give 0.
            if (r.ec != std::errc() || r.ptr != last) v = 0;
            return Value(v);
        }
        double d = 0;
        const auto r = std::from_chars(first, last, d);
        // from_chars also accepts spellings of infinity and NaN, so a word with i or n in it gives
        // 0. An overflowing number such as 1e999 gives 0 as well.
        if (r.ec != std::errc() || r.ptr != last || word.find_first_of("iInN") != std::string_view::npos) d = 0;
        return Value(d);
    }

    void AppendCodeUnit(std::string& out, std::uint32_t unit) {
        if (highSurrogate_ != 0) {
            const std::uint32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                Utf::AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            // The waiting high half found no partner and is replaced; the present unit is then
            // treated on its own and may be a new high half.
            Utf::AppendUtf8(out, 0xFFFD);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Nothing is written yet, since the next unit decides what this one becomes.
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
        for (;;) {
            // Copies the run up to the next quote or backslash in one piece. Multi-byte UTF-8
            // passes through whole, because its bytes are never equal to either of the two.
            if constexpr (Source::CONTIGUOUS) {
                const char* start = src_.p;
                while (src_.p < src_.end && *src_.p != '"' && *src_.p != '\\') ++src_.p;
                if (src_.p != start) {
                    FlushSurrogate(out);
                    out.append(start, static_cast<std::size_t>(src_.p - start));
                }
            }
            int c = src_.Read();
            // The end of the text closes a string just as a quote does, so an unterminated string
            // keeps what was read so far.
            if (c == END || c == '"') break;
            if (c != '\\') {
                FlushSurrogate(out);
                out.push_back(static_cast<char>(c));
                continue;
            }
            c = src_.Read();
            // A lone backslash at the very end is dropped.
            if (c == END) break;
            if (c == 'u') {
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    // Exactly four digits are taken. If the text ends inside the escape, Read
                    // returns END and HexValue makes it -1, so that throws too.
                    const int h = HexValue(src_.Read());
                    if (h < 0) throw FormatError("Could not find any recognizable digits.");
                    unit = unit * 16 + static_cast<std::uint32_t>(h);
                }
                AppendCodeUnit(out, unit);
                continue;
            }
            FlushSurrogate(out);
            switch (c) {
                case '"':
                case '\\':
                case '/': out.push_back(static_cast<char>(c)); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                default: break;  // an unknown escape is dropped with its backslash
            }
        }
        // Catches a string whose last escape was an unpaired high half.
        FlushSurrogate(out);
    }

    Source src_;
    bool ignoreCase_;
    // Zero means that no half is waiting; a real one is at least 0xD800.
    std::uint32_t highSurrogate_ = 0;
    std::vector<Frame> stack_;
    std::vector<Value> values_;
    std::vector<std::string> keys_;
    // Holds the characters of a word read from a stream, where there is no buffer to point into.
    std::string word_;
};

}  // namespace

Value ReferenceJson::Parse(std::string_view json, bool ignoreCase) {
    // Empty text gives none without building a parser.
    if (json.empty()) return Value();
    // The source only points into json, which therefore has to stay valid for this call; strings
    // in the result are copies.
    ParserImpl<MemorySource> parser(MemorySource{json.data(), json.data() + json.size()}, ignoreCase);
    return parser.ParseValue();
}

// Characters after the value stay in the stream, so a caller can go on reading from there.
Value ReferenceJson::Parse(std::istream& reader, bool ignoreCase) {
    ParserImpl<StreamSource> parser(StreamSource{reader}, ignoreCase);
    return parser.ParseValue();
}

// ---------------------------------------------------------------------------------------------
// Writing, as it was

namespace {

constexpr char HEX[] = "0123456789abcdef";

void AppendEscapedUnit(std::string& out, std::uint32_t unit) {
    switch (unit) {
        case '\\': out += "\\\\"; return;
        case '"': out += "\\\""; return;
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    if (unit >= 32 && unit <= 126) {
        out.push_back(static_cast<char>(unit));
        return;
    }
    const char esc[6] = {'\\', 'u', HEX[(unit >> 12) & 15], HEX[(unit >> 8) & 15], HEX[(unit >> 4) & 15], HEX[unit & 15]};
    out.append(esc, 6);
}

// Decodes one UTF-8 sequence at s[i]; malformed input gives U+FFFD and advances one byte.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    // i must be inside s. Callers handle ASCII first, as a byte below 0x80 would match no lead
    // pattern here and give U+FFFD.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t len;
    std::uint32_t min;
    // Each branch keeps the payload bits of the lead byte and notes the smallest code point that
    // needs this length. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; min = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (i + len > s.size()) { ++i; return 0xFFFD; }
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Moves on by one byte, not len, so that a valid character right after a broken lead byte
        // is still decoded.
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for zero, along with surrogates and values above the
    // Unicode range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += len;
    return cp;
}

struct PlainTable {
    bool table[256] = {};
    constexpr PlainTable() {
        // Must agree with AppendEscapedUnit: a character may be marked plain only if that function
        // would write it unchanged.
        for (int c = 32; c <= 126; ++c) table[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable PLAIN;

// The digits and decimal exponent of the shortest text that reads back as the same number.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    // The shortest scientific form of a double takes at most 24 characters, so the buffer cannot
    // run out.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        // Leaves only digits: 1.25e+02 gives 125, and the exponent 2 places the point after the
        // first digit.
        if (s[i] != '.' && s[i] != '-') digits.push_back(s[i]);
    }
    exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is kept for it to
    // read.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
}

// The invariant text form of a float or double: shortest round-trip digits, fixed notation for
// decimal exponents from -4 to precision - 1, else d.dddE+xx.
template <class F>
void AppendFloating(std::string& out, F value, int precision) {
    if (std::isnan(value)) { out += "NaN"; return; }
    if (std::isinf(value)) { out += value < 0 ? "-Infinity" : "Infinity"; return; }
    // signbit also sees the sign of negative zero, which comes out as -0. NaN and the infinities
    // have returned by now, so no sign is written twice.
    if (std::signbit(value)) out.push_back('-');
    if (value == 0) { out.push_back('0'); return; }
    std::string digits;
    int exp;
    ShortestDigits(std::fabs(value), digits, exp);
    const int n = static_cast<int>(digits.size());
    // With precision 15, 1e15 has exponent 15 and becomes 1E+15, while 1e14 is written out in
    // full. 0.00001 has exponent -5 and becomes 1E-05.
    if (exp >= precision || exp < -4) {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(exp < 0 ? '-' : '+');
        const int a = exp < 0 ? -exp : exp;
        // The exponent has at least two digits.
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
    } else if (exp < 0) {
        out += "0.";
        // 0.00125 has digits 125 and exponent -3, so two zeros go between the point and the
        // digits.
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    } else if (n <= exp + 1) {
        out += digits;
        // A whole number with fewer digits than places is padded: 1500 has digits 15 and exponent
        // 3, so two zeros follow.
        out.append(static_cast<std::size_t>(exp + 1 - n), '0');
    } else {
        // The point falls inside the digits: 12.5 has digits 125 and exponent 1, so two digits
        // come before it.
        out.append(digits, 0, static_cast<std::size_t>(exp + 1));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(exp + 1), std::string::npos);
    }
}

template <class I>
void AppendInteger(std::string& out, I v) {
    // The longest 64-bit integers take 20 characters, sign included.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// Writes a tree without recursion, keeping one frame per open container. Frames point into the
// tree, so it must stay alive and unchanged until Write returns.
class Writer {
public:
    Writer(std::string& out, bool indent) : out_(out), indent_(indent) {}

    void Write(const ValueMap& root) {
        Open('{');
        stack_.push_back(Frame{&root, nullptr, 0});
        Drain();
    }

    void Write(const Value& root) {
        // A scalar is complete after the first call; only an opened container leaves work for
        // Drain.
        if (WriteScalarOrOpen(root)) Drain();
    }

private:
    void Drain() {
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            const bool isMap = f.map != nullptr;
            const std::size_t size = isMap ? f.map->size() : f.list->size();
            if (f.next == size) {
                // The step back comes before the line break, so the closing bracket lines up with
                // the line that opened it.
                indentation_ -= ZanvoJson::Serializer::INDENT_STEP;
                // An empty container stays on one line as {} or [].
                if (indent_ && size > 0) NewLine();
                out_.push_back(isMap ? '}' : ']');
                stack_.pop_back();
                continue;
            }
            if (f.next > 0) out_.push_back(',');
            if (indent_) NewLine();
            const Value* child;
            if (isMap) {
                const auto& entry = *(f.map->begin() + static_cast<std::ptrdiff_t>(f.next));
                ReferenceJson::AppendQuoted(out_, entry.key);
                out_.push_back(':');
                if (indent_) out_.push_back(' ');
                child = &entry.value;
            } else {
                child = &(*f.list)[f.next];
            }
            // Advance before descending: WriteScalarOrOpen may push onto stack_ and move its
            // frames, which leaves f dangling. child points into the tree and is not affected.
            ++f.next;
            WriteScalarOrOpen(*child);
        }
    }

    struct Frame {
        // Exactly one of map and list is set, and Drain tells the two cases apart by map.
        const ValueMap* map;
        const ValueList* list;
        std::size_t next;
    };

    void NewLine() {
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(indentation_), ZanvoJson::Serializer::INDENT_CHAR);
    }

    void Open(char bracket) {
        // The depth limit is the one the parser applies. It is checked before the bracket is
        // written, and the caller pushes the frame afterwards.
        if (stack_.size() >= static_cast<std::size_t>(MAX_NESTING_DEPTH)) throw NestingTooDeepError();
        out_.push_back(bracket);
        indentation_ += ZanvoJson::Serializer::INDENT_STEP;
    }

    // Writes a scalar, or opens a container and pushes it; returns whether a container was opened.
    bool WriteScalarOrOpen(const Value& v) {
        switch (v.kind()) {
            case ValueKind::None: out_ += "null"; return false;
            case ValueKind::Bool: out_ += v.As<bool>() ? "true" : "false"; return false;
            case ValueKind::Char: ReferenceJson::AppendQuoted(out_, v.As<char16_t>()); return false;
            case ValueKind::Int32: AppendInteger(out_, v.As<std::int32_t>()); return false;
            case ValueKind::Int64: AppendInteger(out_, v.As<std::int64_t>()); return false;
            case ValueKind::UInt64: AppendInteger(out_, v.As<std::uint64_t>()); return false;
            case ValueKind::Float: ReferenceJson::AppendFloat(out_, v.As<float>()); return false;
            case ValueKind::Double: ReferenceJson::AppendDouble(out_, v.As<double>()); return false;
            case ValueKind::Decimal: out_ += v.As<Decimal>().ToString(); return false;
            case ValueKind::String: ReferenceJson::AppendQuoted(out_, v.AsString()); return false;
            // JSON has no type for bytes, Guids or dates, so these are written as quoted text,
            // with bytes in Base64.
            case ValueKind::Bytes: ReferenceJson::AppendQuoted(out_, ToBase64(v.As<Bytes>())); return false;
            case ValueKind::Guid: ReferenceJson::AppendQuoted(out_, v.As<Guid>().ToString()); return false;
            case ValueKind::DateTime: ReferenceJson::AppendQuoted(out_, v.As<DateTime>().ToString()); return false;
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

    std::string& out_;
    bool indent_;
    int indentation_ = 0;
    std::vector<Frame> stack_;
};

}  // namespace

// Copies plain runs in one piece and stops only at characters that need an escape, so ordinary
// text costs one append per run.
void ReferenceJson::AppendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const std::size_t start = i;
        while (i < n && PLAIN.table[static_cast<unsigned char>(s[i])]) ++i;
        if (i != start) out.append(s.data() + start, i - start);
        if (i >= n) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            AppendEscapedUnit(out, c);
            ++i;
            continue;
        }
        // DecodeUtf8 moves i itself, by one byte at least, so the loop goes on even through
        // malformed text.
        std::uint32_t cp = DecodeUtf8(s, i);
        if (cp >= 0x10000) {
            // Splits a code point above 0xFFFF into two units: 0x1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00. The parser's AppendCodeUnit reverses this.
            cp -= 0x10000;
            AppendEscapedUnit(out, 0xD800 + (cp >> 10));
            AppendEscapedUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendEscapedUnit(out, cp);
        }
    }
    out.push_back('"');
}

void ReferenceJson::AppendQuoted(std::string& out, char16_t unit) {
    out.push_back('"');
    AppendEscapedUnit(out, unit);
    out.push_back('"');
}

// 15 and, for floats, 7 only decide when the exponent form begins; digits are not cut to that
// number, so the value still reads back exactly.
void ReferenceJson::AppendDouble(std::string& out, double value) { AppendFloating(out, value, 15); }
void ReferenceJson::AppendFloat(std::string& out, float value) { AppendFloating(out, value, 7); }

std::string ReferenceJson::Serialize(const Value& obj, bool indent) {
    std::string out;
    Writer writer(out, indent);
    writer.Write(obj);
    return out;
}

}  // namespace Zanvo::Common::Serialization::Testing
