/*
 * Tests the BSON writer and reader against libbson as a second implementation, and then against
 * broken input. A Kinds value is written by our serializer and walked with libbson iterators, and
 * a document built by libbson is read back into a Value tree. Random trees go through both
 * writers, and the two results must match byte for byte. The remaining tests feed hand-made or
 * damaged bytes to the reader and expect particular exceptions. The tests share no state, only
 * small helpers that build documents and expected trees.
 */
#include "common/serialization/Bson.h"
#include "common/serialization/ValuePrint.h"
#include "common/serialization/ZanvoSerializer.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

namespace bson_test {

enum class Mood { Calm, Angry };
// The description supplies the enumerator names; the test expects the text "Angry" in the
// document, not a number.
BOOST_DESCRIBE_ENUM(Mood, Calm, Angry)

struct Kinds {
    // 1.5 has an exact binary form, so widening the float to a BSON double leaves it equal to 1.5.
    float ratio = 1.5f;
    std::uint32_t u32 = 7;
    char16_t letter = u'A';
    Mood mood = Mood::Angry;
    // libbson must read this as 1999 milliseconds: one second, plus 999 from the last argument.
    Zanvo::Common::Serialization::DateTime when =
        Zanvo::Common::Serialization::DateTime::FromParts(1970, 1, 1, 0, 0, 1, 9999 * 1000);
    std::int8_t tiny = -5;
    // Each byte differs, so swapped halves or a wrong byte order would change the number that is
    // read back.
    std::uint64_t huge = 0x0102030405060708ull;
    std::int64_t big = -1234567890123ll;
    bool flag = true;
    // Left empty on purpose: the writer must skip the member, not write a null.
    std::optional<int> nothing;
    Zanvo::Common::Serialization::Guid id = *Zanvo::Common::Serialization::Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");
    Zanvo::Common::Serialization::Bytes blob{9, 8, 7};
    // The trailing zero matters: the expected words are 1250 with scale 2, not 125 with scale 1.
    Zanvo::Common::Serialization::Decimal price = *Zanvo::Common::Serialization::Decimal::TryParse("-12.50");
    std::vector<std::string> tags{"a", "b"};
    std::map<std::string, double> weights{{"w", 0.25}};
};
// The libbson test walks the elements in this order, so a member added, removed or moved here
// needs the same change there.
BOOST_DESCRIBE_STRUCT(Kinds, (), (ratio, u32, letter, mood, when, tiny, huge, big, flag, nothing, id, blob, price, tags, weights))

}  // namespace bson_test

namespace {

using namespace Zanvo::Common::Serialization;
using namespace bson_test;

Value L(std::initializer_list<Value> items) { return Value(ValueList(items)); }
Value M(std::initializer_list<std::pair<std::string, Value>> items) { return Value(ValueMap(items)); }

// Ties a libbson document to a scope: the destructor releases what bson_init and later appends
// acquired, also when an ASSERT leaves the test early.
struct BsonDoc {
    bson_t b;
    BsonDoc() { bson_init(&b); }
    ~BsonDoc() { bson_destroy(&b); }
    // Copies b.len bytes, which covers the length prefix and the closing zero, so the result stays
    // valid after the document is destroyed.
    Bytes bytes() const { return Bytes(bson_get_data(&b), bson_get_data(&b) + b.len); }
};

// Wraps the document in a Value so that a whole tree can be compared at once; exceptions from the
// reader pass through to the test.
Value ReadBytes(const Bytes& b) { return Value(Bson::ReadDocument(b.data(), b.size(), false)); }

TEST(BsonLibbson, LibbsonReadsOurDocumentWithTheSameValues) {
    ZanvoSerializer serializer;
    const Bytes ours = BsonSerializerExtensions::ToBson(&serializer, Kinds{});
    bson_t doc;
    // bson_init_static only refers to the buffer, so ours must outlive doc, and doc needs no
    // bson_destroy.
    ASSERT_TRUE(bson_init_static(&doc, ours.data(), ours.size()));
    std::size_t offset = 0;
    ASSERT_TRUE(bson_validate(&doc, BSON_VALIDATE_UTF8, &offset)) << offset;

    bson_iter_t it;
    ASSERT_TRUE(bson_iter_init(&it, &doc));
    // Moves exactly one element on and checks its name and type. Since no element is searched for,
    // a missing, extra or reordered one shows up at once.
    auto next = [&it](const char* key, bson_type_t type) {
        EXPECT_TRUE(bson_iter_next(&it)) << key;
        EXPECT_STREQ(bson_iter_key(&it), key);
        EXPECT_EQ(bson_iter_type(&it), type) << key;
    };
    next("ratio", BSON_TYPE_DOUBLE);
    EXPECT_EQ(bson_iter_double(&it), 1.5);
    // A uint32 can exceed the int32 range, so it is expected as a 64-bit integer even for a value
    // as small as 7.
    next("u32", BSON_TYPE_INT64);
    EXPECT_EQ(bson_iter_int64(&it), 7);
    next("letter", BSON_TYPE_INT32);
    EXPECT_EQ(bson_iter_int32(&it), 65);
    next("mood", BSON_TYPE_UTF8);
    EXPECT_STREQ(bson_iter_utf8(&it, nullptr), "Angry");
    next("when", BSON_TYPE_DATE_TIME);
    EXPECT_EQ(bson_iter_date_time(&it), 1999);
    next("tiny", BSON_TYPE_INT32);
    EXPECT_EQ(bson_iter_int32(&it), -5);
    next("huge", BSON_TYPE_TIMESTAMP);  // 0x11 is an unsigned 64-bit number here
    std::uint32_t high, low;
    // libbson splits the 64 bits into two halves, here 0x01020304 and 0x05060708, which the next
    // line joins again.
    bson_iter_timestamp(&it, &high, &low);
    EXPECT_EQ((std::uint64_t(high) << 32) | low, 0x0102030405060708ull);
    next("big", BSON_TYPE_INT64);
    EXPECT_EQ(bson_iter_int64(&it), -1234567890123ll);
    next("flag", BSON_TYPE_BOOL);
    EXPECT_TRUE(bson_iter_bool(&it));
    // `nothing` has no value and is left out.
    next("id", BSON_TYPE_BINARY);
    bson_subtype_t subtype;
    std::uint32_t length;
    const std::uint8_t* data;
    bson_iter_binary(&it, &subtype, &length, &data);
    EXPECT_EQ(subtype, BSON_SUBTYPE_UUID);
    // The first three groups of the Guid text are stored little-endian: 00112233 becomes 33 22 11
    // 00, 4455 becomes 55 44 and 6677 becomes 77 66. The last eight bytes keep their text order.
    const std::uint8_t mixed[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // Stops the test on a wrong length, since the memcmp below reads 16 bytes regardless.
    ASSERT_EQ(length, 16u);
    EXPECT_EQ(std::memcmp(data, mixed, 16), 0);
    next("blob", BSON_TYPE_BINARY);
    bson_iter_binary(&it, &subtype, &length, &data);
    EXPECT_EQ(subtype, BSON_SUBTYPE_BINARY);
    EXPECT_EQ(Bytes(data, data + length), (Bytes{9, 8, 7}));
    // 0x13 carries the four words of our decimal, not an IEEE decimal128: compare the raw words.
    next("price", BSON_TYPE_DECIMAL128);
    bson_decimal128_t dec;
    bson_iter_decimal128(&it, &dec);
    // 12.50 is held as the integer 1250 with scale 2, and the integer fits in the low words.
    EXPECT_EQ(dec.low, 1250u);
    // The flags word fills the upper half: its top bit is the minus sign and the 2 in 0x80020000
    // is the scale. The lower half stays zero because 1250 needs no third word.
    EXPECT_EQ(dec.high, std::uint64_t(0x80020000u) << 32);
    next("tags", BSON_TYPE_ARRAY);
    bson_iter_t child;
    // A BSON array is a document whose names are the decimal indexes, so the child iterator must
    // see "0" and then "1".
    ASSERT_TRUE(bson_iter_recurse(&it, &child));
    ASSERT_TRUE(bson_iter_next(&child));
    EXPECT_STREQ(bson_iter_key(&child), "0");
    EXPECT_STREQ(bson_iter_utf8(&child, nullptr), "a");
    ASSERT_TRUE(bson_iter_next(&child));
    EXPECT_STREQ(bson_iter_key(&child), "1");
    next("weights", BSON_TYPE_DOCUMENT);
    ASSERT_TRUE(bson_iter_recurse(&it, &child));
    ASSERT_TRUE(bson_iter_find(&child, "w"));
    EXPECT_EQ(bson_iter_double(&child), 0.25);
    // Nothing may follow the last described member.
    EXPECT_FALSE(bson_iter_next(&it));
}

TEST(BsonLibbson, WeReadLibbsonDocuments) {
    BsonDoc d;
    // A key length of -1 makes libbson measure the zero-terminated name itself.
    bson_append_int32(&d.b, "i", -1, -7);
    // 2 to the power 50 does not fit in 32 bits, so a reader that cut the number would fail here.
    bson_append_int64(&d.b, "l", -1, 1ll << 50);
    bson_append_double(&d.b, "d", -1, -0.5);
    bson_append_utf8(&d.b, "s", -1, "h\xc3\xa9", -1);
    bson_append_bool(&d.b, "b", -1, true);
    bson_append_null(&d.b, "n", -1);
    // Undefined has no kind of its own in the expected tree; it reads as an empty Value, just like
    // null.
    bson_append_undefined(&d.b, "u", -1);
    // A negative date lies before 1970, here one and a half seconds, and checks that the sign
    // survives the conversion to ticks.
    bson_append_date_time(&d.b, "t", -1, -1500);
    const std::uint8_t raw[3] = {1, 0, 255};
    bson_append_binary(&d.b, "bin", -1, BSON_SUBTYPE_BINARY, raw, 3);
    const std::uint8_t uuid[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    bson_append_binary(&d.b, "g", -1, BSON_SUBTYPE_UUID, uuid, 16);
    bson_oid_t oid;
    bson_oid_init_from_string(&oid, "0102030405060708090a0b0c");
    bson_append_oid(&d.b, "o", -1, &oid);
    bson_append_regex(&d.b, "r", -1, "ab", "i");
    bson_append_code(&d.b, "c", -1, "f()");
    bson_append_symbol(&d.b, "y", -1, "sym", -1);
    bson_append_timestamp(&d.b, "ts", -1, 1, 2);
    bson_t child;
    // The parent must not be appended to until the matching end call, which writes the finished
    // child back into it. After that the same variable can serve for the array.
    bson_append_document_begin(&d.b, "doc", -1, &child);
    bson_append_int32(&child, "x", -1, 1);
    bson_append_document_end(&d.b, &child);
    bson_append_array_begin(&d.b, "arr", -1, &child);
    // libbson does not number array elements in this call, so the index names are given by hand.
    bson_append_utf8(&child, "0", -1, "a", -1);
    bson_append_int32(&child, "1", -1, 2);
    bson_append_array_end(&d.b, &child);

    // Types without a counterpart map to near ones: an object id becomes its 12 bytes, a regex the
    // text "/ab/i", code and symbol plain strings. The timestamp 1, 2 becomes one number with 1 in
    // the upper 32 bits and 2 in the lower.
    const Value expected = M({
        {"i", std::int32_t(-7)},
        {"l", std::int64_t(1) << 50},
        {"d", -0.5},
        {"s", Value("h\xc3\xa9")},
        {"b", Value(true)},
        {"n", Value()},
        {"u", Value()},
        {"t", DateTime{DateTime::UNIX_EPOCH_TICKS - 1500 * DateTime::TICKS_PER_MILLISECOND}},
        {"bin", Bytes{1, 0, 255}},
        {"g", *Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff")},
        {"o", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"r", Value("/ab/i")},
        {"c", Value("f()")},
        {"y", Value("sym")},
        {"ts", std::uint64_t(0x0000000100000002ull)},
        {"doc", M({{"x", std::int32_t(1)}})},
        {"arr", L({Value("a"), std::int32_t(2)})},
    });
    EXPECT_EQ(ReadBytes(d.bytes()), expected);
}

// Builds the same document with libbson from a tree of the kinds both know.
void AppendLibbson(bson_t* b, const ValueMap& map);
// Must cover each kind RandomTree can produce. It returns void because FAIL leaves the function
// with a plain return.
void AppendLibbsonValue(bson_t* b, const char* key, const Value& v) {
    switch (v.kind()) {
        case ValueKind::None: bson_append_null(b, key, -1); break;
        case ValueKind::Bool: bson_append_bool(b, key, -1, v.As<bool>()); break;
        case ValueKind::Int32: bson_append_int32(b, key, -1, v.As<std::int32_t>()); break;
        case ValueKind::Int64: bson_append_int64(b, key, -1, v.As<std::int64_t>()); break;
        case ValueKind::Double: bson_append_double(b, key, -1, v.As<double>()); break;
        // The explicit length is the string's size in bytes, so libbson does not look for a
        // terminator.
        case ValueKind::String: bson_append_utf8(b, key, -1, v.AsString().data(), static_cast<int>(v.AsString().size())); break;
        case ValueKind::Bytes:
            bson_append_binary(b, key, -1, BSON_SUBTYPE_BINARY, v.As<Bytes>().data(), static_cast<std::uint32_t>(v.As<Bytes>().size()));
            break;
        case ValueKind::Guid: {
            const auto bytes = v.As<Guid>().ToMixedEndian();
            bson_append_binary(b, key, -1, BSON_SUBTYPE_UUID, bytes.data(), 16);
            break;
        }
        case ValueKind::DateTime: bson_append_date_time(b, key, -1, v.As<DateTime>().ToUnixMilliseconds()); break;
        case ValueKind::Map: {
            bson_t child;
            bson_append_document_begin(b, key, -1, &child);
            AppendLibbson(&child, v.AsMap());
            bson_append_document_end(b, &child);
            break;
        }
        case ValueKind::List: {
            bson_t child;
            bson_append_array_begin(b, key, -1, &child);
            // List elements are named by index, as BSON requires; the temporary string lives until
            // the call returns.
            for (std::size_t i = 0; i < v.AsList().size(); ++i) AppendLibbsonValue(&child, std::to_string(i).c_str(), v.AsList()[i]);
            bson_append_array_end(b, &child);
            break;
        }
        default: FAIL() << "kind not generated";
    }
}
void AppendLibbson(bson_t* b, const ValueMap& map) {
    // Elements follow the iteration order of the map, and the byte comparison depends on our
    // writer using that order too.
    for (const auto& e : map) AppendLibbsonValue(b, e.key.c_str(), e.value);
}

// Cases 0 to 8 are scalars, 9 is a list and the default is a map. Containers can start at depths 0
// to 3; from depth 4 on only scalars are drawn, which ends the recursion.
Value RandomTree(std::mt19937& rng, int depth) {
    // The distribution includes both bounds, so pick(n) yields 0 to n - 1.
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    switch (depth > 3 ? pick(9) : pick(11)) {
        case 0: return Value();
        case 1: return Value(pick(2) == 1);
        case 2: return Value(static_cast<std::int32_t>(rng()));
        case 3: return Value(static_cast<std::int64_t>((std::uint64_t(rng()) << 32) | rng()));
        case 4: return Value(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
        case 5: return Value(std::string(static_cast<std::size_t>(pick(20)), static_cast<char>('a' + pick(26))));
        // The parentheses select the count-and-value constructor: zero to four copies of one byte.
        case 6: return Value(Bytes(static_cast<std::size_t>(pick(5)), static_cast<std::uint8_t>(pick(256))));
        case 7: {
            Guid g;
            for (auto& byte : g.bytes) byte = static_cast<std::uint8_t>(pick(256));
            return Value(g);
        }
        // BSON dates count milliseconds, so a whole number of seconds comes back without loss.
        case 8: return Value(DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(rng()) * 1000));
        case 9: {
            ValueList list;
            for (int i = pick(5); i > 0; --i) list.push_back(RandomTree(rng, depth + 1));
            return Value(std::move(list));
        }
        default: {
            ValueMap map;
            // Names come from a pool of 100, so one map may be given the same name twice.
            for (int i = pick(5); i > 0; --i) map.Set("k" + std::to_string(pick(100)), RandomTree(rng, depth + 1));
            return Value(std::move(map));
        }
    }
}

TEST(BsonLibbson, ByteForByteTheDocumentsLibbsonBuilds) {
    // The fixed seed makes a failing tree come up again on the next run.
    std::mt19937 rng(42);
    for (int i = 0; i < 300; ++i) {
        ValueMap map;
        for (int k = 0; k < 6; ++k) map.Set("m" + std::to_string(k), RandomTree(rng, 0));
        Bytes ours;
        Bson::WriteDocument(map, ours);
        BsonDoc theirs;
        AppendLibbson(&theirs.b, map);
        ASSERT_EQ(ours, theirs.bytes()) << Parsing::ZanvoJson::Serialize(Value(map));
        // Reading back closes the circle: equal bytes alone would not show that our reader
        // understands them.
        ASSERT_EQ(ReadBytes(ours), Value(map));
    }
}

// Takes ints so that character literals and values above 127 can stand in one braced list without
// narrowing errors; each is cut to a byte.
Bytes Doc(std::initializer_list<int> bytes) {
    Bytes b;
    for (int x : bytes) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

TEST(BsonRead, MalformedDocumentsAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A document is a little-endian length that counts itself, then elements of type, name, zero
    // and value, then a closing zero. In "length shorter than the content" nine bytes declare 8,
    // so the boolean's value 1 sits where the closing zero must be.
    const Case cases[] = {
        {"too short for a length", Doc({5, 0, 0})},
        {"length below 5", Doc({4, 0, 0, 0, 0})},
        {"negative length", Doc({0xff, 0xff, 0xff, 0xff, 0})},
        {"length beyond the data", Doc({6, 0, 0, 0, 0})},
        {"missing closing zero", Doc({5, 0, 0, 0, 1})},
        {"length shorter than the content", Doc({8, 0, 0, 0, 0x08, 'a', 0, 1, 0})},
        {"string length 0x7FFFFFFF", Doc({14, 0, 0, 0, 0x02, 'a', 0, 0xff, 0xff, 0xff, 0x7f, 'x', 0, 0})},
        {"string length zero", Doc({14, 0, 0, 0, 0x02, 'a', 0, 0, 0, 0, 0, 'x', 0, 0})},
        {"negative string length", Doc({14, 0, 0, 0, 0x02, 'a', 0, 0xfe, 0xff, 0xff, 0xff, 'x', 0, 0})},
        {"string without its zero", Doc({14, 0, 0, 0, 0x02, 'a', 0, 2, 0, 0, 0, 'x', 'y', 0})},
        {"binary length beyond the document", Doc({14, 0, 0, 0, 0x05, 'a', 0, 0x10, 0, 0, 0, 0, 0, 0})},
        {"negative binary length", Doc({14, 0, 0, 0, 0x05, 'a', 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0})},
        {"double cut by the document end", Doc({12, 0, 0, 0, 0x01, 'a', 0, 1, 2, 3, 4, 0})},
        {"name without its zero", Doc({8, 0, 0, 0, 0x0A, 'a', 'b', 0})},
        {"unknown type 0x0C", Doc({8, 0, 0, 0, 0x0C, 'a', 0, 0})},
        {"type zero", Doc({8, 0, 0, 0, 0x00, 'a', 0, 0})},
        {"nested length beyond the outer", Doc({13, 0, 0, 0, 0x03, 'a', 0, 9, 0, 0, 0, 0, 0})},
        {"invalid decimal flags", Doc({24, 0, 0, 0, 0x13, 'a', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1d, 0, 0})},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ReadBytes(c.bytes), FormatError) << c.name;
    }
    try {
        ReadBytes(Doc({8, 0, 0, 0, 0x0C, 'a', 0, 0}));
    } catch (const FormatError& e) {
        // The message gives the element name and the type in decimal, 0x0C being 12. The loop
        // above already proves that these bytes throw, so this block only has to check the text.
        EXPECT_STREQ(e.what(), "Unknown BSON type for a: 12");
    }
    // The loop accepted the same bytes as a FormatError, so the end-of-stream error must stay
    // derived from it.
    EXPECT_THROW(ReadBytes(Doc({6, 0, 0, 0, 0})), EndOfStreamError);
}

TEST(BsonRead, EveryTruncationAndByteFlipIsSafe) {
    ZanvoSerializer serializer;
    const Bytes good = BsonSerializerExtensions::ToBson(&serializer, Kinds{});
    // Tries each proper prefix, starting with the empty one; the length prefix still declares the
    // full size, so none may be accepted.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_THROW(Bson::ReadDocument(good.data(), n, false), FormatError) << n;
    }
    // A changed byte must read as some document or be refused; never read outside the buffer.
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes bad = good;
            // Flips a single bit in a fresh copy, so damage does not add up between rounds. An
            // exception other than FormatError escapes the catch and fails the test.
            bad[i] ^= static_cast<std::uint8_t>(1 << bit);
            try {
                Bson::ReadDocument(bad.data(), bad.size(), false);
            } catch (const FormatError&) {
            }
        }
    }
}

TEST(BsonRead, NestingLimitAndLyingStreams) {
    auto nested = [](int depth) {
        // depth documents, each the single element "a" of its parent.
        Bytes b;
        std::vector<std::size_t> starts;
        for (int i = 0; i < depth; ++i) {
            starts.push_back(b.size());
            // Four placeholder bytes; the length is known only after the content has been added.
            b.insert(b.end(), {0, 0, 0, 0});
            if (i + 1 < depth) b.insert(b.end(), {0x03, 'a', 0});
        }
        // Closes the innermost document first, as each length includes its children. For depth 2
        // the open parts take 11 bytes; the inner zero makes 12 and a length of 12 - 7 = 5, the
        // outer zero makes 13 and a length of 13.
        for (int i = depth - 1; i >= 0; --i) {
            b.push_back(0);
            const std::uint32_t len = static_cast<std::uint32_t>(b.size() - starts[static_cast<std::size_t>(i)]);
            // Copies byte by byte because the offset need not be aligned for a 32-bit write.
            std::memcpy(b.data() + starts[static_cast<std::size_t>(i)], &len, 4);
        }
        return b;
    };
    // The outermost document counts as the first level, so 512 is the deepest accepted nesting and
    // 513 the first refused.
    EXPECT_NO_THROW(ReadBytes(nested(512)));
    EXPECT_THROW(ReadBytes(nested(513)), NestingTooDeepError);
    EXPECT_THROW(ReadBytes(nested(100000)), NestingTooDeepError);

    // A declared length of nearly 2 GiB over a few bytes ends in an end-of-stream error, not a 2 GiB buffer.
    ZanvoSerializer serializer;
    // The literal is split because the letter a is a hex digit and would extend the escape \x0a.
    // The size 8 is explicit since the text contains zero bytes.
    std::istringstream lying(std::string("\xff\xff\xff\x7f\x0a" "a\0\0", 8));
    Value out;
    EXPECT_THROW(serializer.ReadBsonObject(MutRef(out), &lying), EndOfStreamError);
}

TEST(BsonWrite, NamesWithZeroBytesAreRefused) {
    Bytes out;
    // BSON names end at the first zero byte, so this one would be read as "a" with the rest taken
    // for a value. The length 3 keeps the embedded zero in the string.
    EXPECT_THROW(Bson::WriteDocument(ValueMap{{std::string("a\0b", 3), Value(1)}}, out), SerializationError);
}

}  // namespace
