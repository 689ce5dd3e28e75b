/*
 * Checks that described C++ structs turn into a Value tree and into JSON or BSON bytes, and that
 * each of these can be turned back into objects. The structs at the top are registered with
 * Boost.Describe, which gives the serializer their member names. Writing tests look at the tree or
 * the text, while most reading tests hand ConvertValue a tree built with L and M, so no parser is
 * involved. Later tests cover the mapping for renames and bindings, the nesting limit, and the
 * handling of streams and formats.
 */
#include "common/serialization/ZanvoSerializer.h"
#include "common/serialization/ValuePrint.h"

#include <gtest/gtest.h>

#include <sstream>

namespace serializer_test {

// The implicit values 0, 1 and 2 matter below: the number 2 must read as Blue, 99 has no
// enumerator, and a failed conversion that is ignored gives Red, the zero value.
enum class Color { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Color, Red, Green, Blue)

struct Inner {
    int x = 0;
    std::string label;
    // Lets the round trip compare byName and the object behind child by content.
    friend bool operator==(const Inner&, const Inner&) = default;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (x, label))

struct Sample {
    int count = 0;
    // An empty optional leaves its key out of the tree altogether, unlike count, which is written
    // even when it is 0.
    std::optional<std::string> name;
    float ratio = 0;
    std::uint32_t u32 = 0;
    char16_t letter = 0;
    Color color = Color::Red;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    double d = 0;
    bool flag = false;
    std::int16_t small = 0;
    Zanvo::Common::Serialization::DateTime when;
    Zanvo::Common::Serialization::Guid id;
    Zanvo::Common::Serialization::Decimal price;
    Zanvo::Common::Serialization::Bytes blob;
    std::vector<int> numbers;
    std::map<std::string, Inner> byName;
    std::shared_ptr<Inner> child;
    // Listed in the describe macro like the other members, so it takes the ZANVO_NON_SERIALIZED
    // line further down to keep it out.
    std::string cache;  // described, but never serialised

    // Described as a member function, so it is written like a property: a count of 3 gives 6.
    // There is nothing to assign when it is read back.
    int Doubled() const { return count * 2; }
};
// The order of this list is the order of the written keys, so moving count or Doubled breaks the
// checks on the first and last key.
BOOST_DESCRIBE_STRUCT(Sample, (),
                      (count, name, ratio, u32, letter, color, big, huge, d, flag, small, when, id, price, blob, numbers,
                       byName, child, cache, Doubled))

struct Person {
    std::string firstName;
    int age = 0;
};
BOOST_DESCRIBE_STRUCT(Person, (), (firstName, age))

struct Shape {
    virtual ~Shape() = default;
    // Makes Shape abstract, so a reader cannot create one without being told which derived type to
    // use.
    virtual double Area() const = 0;
    std::string name;
};
BOOST_DESCRIBE_STRUCT(Shape, (), (name))

struct Square : Shape {
    double side = 0;
    double Area() const override { return side * side; }
};
// Naming Shape as the base is what brings the inherited name into a Square's output, ahead of
// side.
BOOST_DESCRIBE_STRUCT(Square, (Shape), (side))

struct Drawing {
    // Elements are held through the base type, so writing must look at the dynamic type of each
    // one, or side would be lost.
    std::vector<std::shared_ptr<Shape>> shapes;
};
BOOST_DESCRIBE_STRUCT(Drawing, (), (shapes))

struct Node {
    std::string name;
    // Each link nests one object deeper in the output, and a shared pointer also allows a cycle;
    // the nesting test uses both.
    std::shared_ptr<Node> next;
};
BOOST_DESCRIBE_STRUCT(Node, (), (name, next))

}  // namespace serializer_test

ZANVO_NON_SERIALIZED(serializer_test::Sample, cache)

namespace {

using namespace Zanvo::Common::Serialization;
using namespace serializer_test;
using Parsing::ZanvoJson;

// The item type is Value, so plain numbers and nested L or M calls can stand side by side in the
// braces.
Value L(std::initializer_list<Value> items) { return Value(ValueList(items)); }
Value M(std::initializer_list<std::pair<std::string, Value>> items) { return Value(ValueMap(items)); }

// Fills each field, so that one lost or mixed up on the way through a format shows as a mismatch.
Sample FullSample() {
    Sample s;
    s.count = 3;
    s.name = "disc";
    s.ratio = 1.5f;
    s.u32 = 7;
    s.letter = u'A';
    s.color = Color::Blue;
    // Minus 2 to the power 40 does not fit 32 bits, so any narrowing on the way would change it.
    s.big = -(std::int64_t(1) << 40);
    // The largest unsigned 64-bit number, above what a signed one can hold; the two formats treat
    // it differently in the round trip.
    s.huge = 18446744073709551615ull;
    s.d = 0.1;
    s.flag = true;
    s.small = -3;
    // The last argument counts ticks of 100 ns: 9,999,000 of them are 0.9999 s. In milliseconds
    // the time is 1999.9, so cutting gives 1999 and rounding would give 2000, which lets the BSON
    // check tell the two apart.
    s.when = DateTime::FromParts(1970, 1, 1, 0, 0, 1, 9999 * 1000);  // 1.9999 s
    // The result is dereferenced without a check, so the literal has to be one that parses; the
    // same goes for the price.
    s.id = *Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");
    s.price = *Decimal::TryParse("12.50");
    s.blob = {1, 2, 3};
    s.numbers = {1, 2, 3};
    s.byName["a"] = Inner{1, "one"};
    s.child = std::make_shared<Inner>(Inner{2, "two"});
    s.cache = "not written";
    return s;
}

TEST(ZanvoSerializerWrite, ValueTreeOfAnObject) {
    ZanvoSerializer serializer;
    Sample s;
    s.count = 0;  // a zero is written, a member without a value is not
    const Value tree = serializer.ToValueTree(s);
    ASSERT_TRUE(tree.IsMap());
    EXPECT_TRUE(tree.AsMap().HasKey("count"));
    EXPECT_FALSE(tree.AsMap().HasKey("name"));
    EXPECT_FALSE(tree.AsMap().HasKey("child"));
    EXPECT_FALSE(tree.AsMap().HasKey("cache"));

    const Value full = serializer.ToValueTree(FullSample());
    const ValueMap& m = full.AsMap();
    EXPECT_EQ(m.at("ratio"), Value(1.5f));
    // An unsigned 32-bit number goes into the tree as a signed 64-bit one, because its upper half
    // would not fit 32 signed bits. The 16-bit member widens to 32 bits instead.
    EXPECT_EQ(m.at("u32"), Value(std::int64_t(7)));
    EXPECT_EQ(m.at("letter"), Value(u'A'));
    // Enumerations are written by name, not by number.
    EXPECT_EQ(m.at("color"), Value("Blue"));
    EXPECT_EQ(m.at("small"), Value(std::int32_t(-3)));
    EXPECT_EQ(m.at("Doubled"), Value(std::int32_t(6)));
    // Fields in their described order, then properties.
    std::vector<std::string> keys;
    for (const auto& e : m) keys.push_back(e.key);
    EXPECT_EQ(keys.front(), "count");
    EXPECT_EQ(keys.back(), "Doubled");
}

TEST(ZanvoSerializerWrite, JsonText) {
    ZanvoSerializer serializer;
    // Without indentation there is no white space around colons, which the substring searches
    // below rely on.
    serializer.indent = false;
    Sample s;
    s.count = 2;
    s.letter = u'\t';
    s.when = DateTime::FromParts(2020, 5, 1, 10, 20, 30);
    const std::string json = JsonSerializerExtensions::ToJson(&serializer, s);
    // The first 10 characters are the brace, the quoted name, the colon and the digit, so this
    // also proves that count comes first.
    EXPECT_EQ(json.substr(0, 10), R"({"count":2)");
    // The raw string holds a backslash and a t, so the tab must come out escaped and not as a
    // control character.
    EXPECT_NE(json.find(R"("letter":"\t")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("when":"2020-05-01T10:20:30.0000000Z")"), std::string::npos) << json;
    // A Guid or a byte array has no missing state, so unset ones are still written, as zeros and
    // as empty Base64 text.
    EXPECT_NE(json.find(R"("id":"00000000-0000-0000-0000-000000000000")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("blob":"")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("Doubled":4)"), std::string::npos) << json;

    serializer.indent = true;
    EXPECT_EQ(JsonSerializerExtensions::ToJson(&serializer, Inner{1, "x"}), "{\n  \"x\": 1,\n  \"label\": \"x\"\n}");
    // A null serializer is an error, while an empty object reference in the next check is valid
    // input and is written as null.
    EXPECT_THROW(JsonSerializerExtensions::ToJson(nullptr, s), ArgumentNullError);
    EXPECT_EQ(JsonSerializerExtensions::ToJson(&serializer, ConstRef()), "null");
}

TEST(ZanvoSerializerRoundTrip, JsonAndBsonGiveBackTheObject) {
    const Sample original = FullSample();
    for (auto format : {ZanvoSerializerFormat::Json, ZanvoSerializerFormat::Bson}) {
        ZanvoSerializer serializer(format);
        const Bytes bytes = SerializerExtensions::Serialize(&serializer, original);
        // Built from a pair of iterators, so zero bytes inside the BSON data are kept.
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        const Sample back = SerializerExtensions::ReadObject<Sample>(&in, &serializer);
        EXPECT_EQ(back.count, original.count);
        EXPECT_EQ(back.name, original.name);
        EXPECT_EQ(back.ratio, original.ratio);
        EXPECT_EQ(back.u32, original.u32);
        EXPECT_EQ(back.letter, original.letter);
        EXPECT_EQ(back.color, original.color);
        EXPECT_EQ(back.big, original.big);
        // 18446744073709551615 is above the signed limit of 9223372036854775807, so after JSON the
        // member is expected to hold its initial 0, without an exception.
        EXPECT_EQ(back.huge, format == ZanvoSerializerFormat::Bson ? original.huge : 0u)
            << "JSON reads integers as 64-bit signed numbers; the largest unsigned ones do not fit";
        // Compared exactly on purpose: the JSON text of 0.1 must carry enough digits to give the
        // same double again.
        EXPECT_EQ(back.d, original.d);
        EXPECT_EQ(back.flag, original.flag);
        EXPECT_EQ(back.small, original.small);
        // BSON keeps milliseconds, JSON text all seven fraction digits.
        EXPECT_EQ(back.when.ticks, format == ZanvoSerializerFormat::Bson ? DateTime::FromUnixMilliseconds(1999).ticks
                                                                         : original.when.ticks);
        EXPECT_EQ(back.id, original.id);
        EXPECT_EQ(back.price, original.price);
        EXPECT_EQ(back.blob, original.blob);
        EXPECT_EQ(back.numbers, original.numbers);
        EXPECT_EQ(back.byName, original.byName);
        // Stops the test here if child is null, because the next line dereferences it.
        ASSERT_TRUE(back.child);
        EXPECT_EQ(*back.child, *original.child);
        EXPECT_TRUE(back.cache.empty());
    }
}

TEST(ZanvoSerializerRead, KeysAndEnumerations) {
    ZanvoSerializer serializer;
    // Key cleaning lets first-name reach firstName when case is ignored.
    Person p = serializer.ConvertValue<Person>(M({{"first-name", Value("Ann")}, {"AGE", std::int64_t(41)}}));
    EXPECT_EQ(p.firstName, "Ann");
    EXPECT_EQ(p.age, 41);
    // Now neither key matches its member. Unmatched keys are skipped without an error, so both
    // members keep their initial values.
    serializer.ignoreCase = false;
    p = serializer.ConvertValue<Person>(M({{"first-name", Value("Ann")}, {"AGE", std::int64_t(41)}}));
    EXPECT_EQ(p.firstName, "");
    EXPECT_EQ(p.age, 0);
    serializer.ignoreCase = true;

    // A name is matched without regard to case, a number by the enumerator's value, so 2 gives
    // Blue.
    EXPECT_EQ(serializer.ConvertValue<Color>(Value("gReEn")), Color::Green);
    EXPECT_EQ(serializer.ConvertValue<Color>(Value(std::int64_t(2))), Color::Blue);
    try {
        serializer.ConvertValue<Color>(Value(std::int64_t(99)));
        // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW so
        // that the message can be compared too.
        ADD_FAILURE();
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), "Enum value not defined");
    }
}

// An empty expectedJson can mark a failure because JSON text is never empty: even a converted
// empty string is written as two quote characters.
struct ConversionCase {
    const char* name;
    Value value;
    std::string expectedJson;  // the converted value, written as JSON; empty for a failure
};

// Converts each value to T and writes the result as JSON, so one string comparison serves all
// target types and none needs its own equality or printing. The trace adds the type and case name
// to a failure, which would otherwise point only at this shared loop.
template <class T>
void CheckConversions(const char* typeName, std::initializer_list<ConversionCase> cases) {
    ZanvoSerializer serializer;
    serializer.indent = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(typeName) + ": " + c.name);
        if (c.expectedJson.empty()) {
            EXPECT_THROW(serializer.ConvertValue<T>(c.value), InvalidCastError);
        } else {
            T out = serializer.ConvertValue<T>(c.value);
            EXPECT_EQ(JsonSerializerExtensions::ToJson(&serializer, out), c.expectedJson);
        }
    }
}

TEST(ZanvoSerializerConvert, PlainValues) {
    // Half to even takes 2.5 to 2, where rounding half up would give 3. A number beyond the range
    // of int, such as 1 << 40, is refused and not wrapped, and a missing value does not become 0.
    CheckConversions<int>("int", {
        {"integer", std::int64_t(5), "5"},
        {"double rounds half to even", 2.5, "2"},
        {"string", Value(" 12 "), "12"},
        {"bool", Value(true), "1"},
        {"too large", std::int64_t(1) << 40, ""},
        {"not a number", Value("x"), ""},
        {"none", Value(), ""},
    });
    CheckConversions<double>("double", {{"integer", std::int64_t(3), "3"}, {"string", Value("1.25"), "1.25"}, {"map", M({}), ""}});
    // In contrast to int, a missing value is accepted here and becomes an empty string. Numbers
    // and booleans take their text form, with a capital F in False; a list has none and fails.
    CheckConversions<std::string>("string", {
        {"integer", std::int64_t(-4), R"("-4")"},
        {"double", 1e20, R"("1E+20")"},
        {"bool", Value(false), R"("False")"},
        {"none", Value(), R"("")"},
        {"list", L({}), ""},
    });
    CheckConversions<bool>("bool", {{"text", Value("TRUE"), "true"}, {"number", std::int64_t(0), "false"}, {"text", Value("yes"), ""}});
    // The accented letter is two bytes in UTF-8 but one UTF-16 unit, so it fits a char16_t and is
    // written as an escape. The code 66 is B, and a text of two characters is refused.
    CheckConversions<char16_t>("char", {{"text", Value("é"), R"("\u00e9")"}, {"code", std::int64_t(66), R"("B")"}, {"two", Value("ab"), ""}});
    // In the 16-byte form the first three groups are stored low byte first, so 33 22 11 00 reads
    // as 00112233, while the last eight bytes keep their order.
    CheckConversions<Guid>("guid", {
        {"text", Value("{00112233-4455-6677-8899-AABBCCDDEEFF}"), R"("00112233-4455-6677-8899-aabbccddeeff")"},
        {"16 bytes", Value(Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}),
         R"("00112233-4455-6677-8899-aabbccddeeff")"},
        {"bad", Value("0011"), ""},
    });
    // The offset is subtracted to reach UTC: 10:20:30 at +02:00 becomes 08:20:30. A bare number is
    // not taken as a date.
    CheckConversions<DateTime>("date-time", {
        {"zone-less is UTC", Value("2020-05-01 10:20:30"), R"("2020-05-01T10:20:30.0000000Z")"},
        {"offset adjusted to UTC", Value("2020-05-01T10:20:30+02:00"), R"("2020-05-01T08:20:30.0000000Z")"},
        {"number", std::int64_t(1), ""},
    });
    // Here the offset is kept with the local time. The parser must tell an offset from a day: the
    // -10 that ends 2020-05-10 belongs to the date, while -15 after a time exceeds the limit of 14
    // hours and makes the text fail.
    CheckConversions<DateTimeOffset>("date-time offset", {
        {"offset", Value("2020-05-01T10:20:30 +5"), R"("2020-05-01T10:20:30.0000000+05:00")"},
        {"GMT", Value("2020-05-01T10:20:30GMT"), R"("2020-05-01T10:20:30.0000000+00:00")"},
        {"a date's day is no offset", Value("2020-05-10"), R"("2020-05-10T00:00:00.0000000+00:00")"},
        {"hour beyond 14 is no offset", Value("2020-05-01T10:20-15"), ""},
    });
    CheckConversions<Bytes>("bytes", {{"Base64", Value("AQID"), R"("AQID")"}, {"list", L({std::int64_t(1), std::int64_t(2)}), R"("AQI=")"}, {"bad", Value("!"), ""}});
    // Small integers in a vector stay a JSON array, unlike Bytes, which turns into Base64. A
    // string is not taken apart into elements.
    CheckConversions<std::vector<std::int8_t>>("list", {{"list", L({std::int64_t(1), 2.0}), "[1,2]"}, {"string", Value("x"), ""}});
    CheckConversions<std::optional<int>>("nullable", {{"none", Value(), "null"}, {"value", std::int64_t(3), "3"}});
}

TEST(ZanvoSerializerConvert, FailureTextsAndIgnoreErrors) {
    ZanvoSerializer serializer;
    try {
        // The failure inside the member is reported with the member's name in front, followed by
        // the text of the conversion error.
        serializer.ConvertValue<Person>(M({{"age", Value("old")}}));
        ADD_FAILURE();
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), R"(Error assigning age. Could not convert "old" to Int32)");
    }
    try {
        serializer.ConvertValue<int>(Value());
        ADD_FAILURE();
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), "Could not convert null to Int32");
    }
    // A map given for a list is reported with a different exception type than a plain value that
    // cannot be converted.
    EXPECT_THROW(serializer.ConvertValue<std::vector<int>>(M({})), SerializationError);

    // A failing member now keeps its initial value and reading goes on, so firstName is still
    // filled after age fails. A failing top-level value gives the type's zero value, here Red.
    serializer.ignoreErrors = true;
    const Person p = serializer.ConvertValue<Person>(M({{"age", Value("old")}, {"firstName", Value("Bo")}}));
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.firstName, "Bo");
    EXPECT_EQ(serializer.ConvertValue<Color>(Value(std::int64_t(99))), Color::Red);
}

TEST(ZanvoSerializerMappingTest, RenamesAndBindings) {
    auto mapping = std::make_shared<ZanvoSerializerMapping>();
    // The first call sets the name used for writing; the false in the second adds a name that is
    // only accepted when reading. A member can have one write name, so a further one is refused
    // below.
    mapping->Map<Person>("firstName", "given").Map<Person>("firstName", "first", false);
    ZanvoSerializer serializer;
    serializer.mapping = mapping;
    serializer.indent = false;
    EXPECT_EQ(JsonSerializerExtensions::ToJson(&serializer, Person{"Ann", 3}), R"({"given":"Ann","age":3})");
    EXPECT_EQ(ZanvoJson::SerializeObject(Person{"Ann", 3}, mapping.get()), R"({"given":"Ann","age":3})");
    EXPECT_EQ(serializer.ConvertValue<Person>(M({{"first", Value("B")}})).firstName, "B");
    // With both names present the write name wins, although the other one comes first in the map.
    EXPECT_EQ(serializer.ConvertValue<Person>(M({{"first", Value("B")}, {"given", Value("A")}})).firstName, "A");
    EXPECT_EQ(serializer.ConvertValue<Person>(M({{"firstName", Value("C")}})).firstName, "C");

    struct ArgCase {
        const char* member;
        const char* property;
        const char* message;
        const char* param;
    };
    for (const ArgCase& c : {ArgCase{"", "x", "Value cannot be null or empty.", "memberName"},
                             ArgCase{"nope", "x", "Value does not match a public instance field or property in type.", "memberName"},
                             ArgCase{"age", "", "Value cannot be null or empty.", "serializedPropertyName"}}) {
        try {
            mapping->Map<Person>(c.member, c.property);
            ADD_FAILURE() << c.member;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.paramName(), c.param);
        }
    }
    EXPECT_THROW(mapping->Map<Person>("firstName", "again"), ArgumentError);  // a second write name
    EXPECT_THROW(mapping->Map(nullptr, "a", "b"), ArgumentNullError);
    try {
        // A binding needs a target that derives from the source type, and Person does not derive
        // from Shape.
        mapping->Map(&TypeOf<Shape>(), &TypeOf<Person>());
        ADD_FAILURE();
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a serializer_test::Person to a serializer_test::Shape");
    }

    // An abstract element type needs a binding to be read.
    const Value drawing = M({{"shapes", L({M({{"name", Value("s")}, {"side", 2.0}})})}});
    ZanvoSerializer plain;
    try {
        plain.ConvertValue<Drawing>(drawing);
        ADD_FAILURE();
    } catch (const SerializationError& e) {
        EXPECT_STREQ(e.what(), "No suitable constructor for serializer_test::Shape");
    }
    // The serializer shares this mapping object, so a binding added now works without assigning
    // the mapping again.
    mapping->Bind<Shape, Square>();
    const Drawing d = serializer.ConvertValue<Drawing>(drawing);
    ASSERT_EQ(d.shapes.size(), 1u);
    // The call is virtual, so 2 times 2 giving 4 shows that the element really was created as a
    // Square.
    EXPECT_EQ(d.shapes[0]->Area(), 4.0);
    EXPECT_EQ(d.shapes[0]->name, "s");
    // Written as what each element is.
    EXPECT_EQ(JsonSerializerExtensions::ToJson(&serializer, d), R"({"shapes":[{"name":"s","side":2}]})");
}

TEST(ZanvoSerializerNesting, BackReferencesAndDeepTreesAreRefused) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->next = b;
    b->next = a;  // a cycle
    ZanvoSerializer serializer;
    // Following the links of a cycle would never end; the depth limit turns it into an exception
    // in both writers.
    EXPECT_THROW(JsonSerializerExtensions::ToJson(&serializer, *a), NestingTooDeepError);
    EXPECT_THROW(BsonSerializerExtensions::ToBson(&serializer, *a), NestingTooDeepError);
    // Breaks the cycle, since two nodes that own each other would never be freed.
    b->next.reset();

    // 512 levels pass, 513 do not, in both writers.
    Node root;
    Node* leaf = &root;
    // The root is level 1 and the loop adds 511 nodes, which makes exactly 512. The node added
    // after the checks is the 513th.
    for (int i = 1; i < 512; ++i) {
        leaf->next = std::make_shared<Node>();
        leaf = leaf->next.get();
    }
    const Bytes bson = BsonSerializerExtensions::ToBson(&serializer, root);
    EXPECT_NO_THROW(JsonSerializerExtensions::ToJson(&serializer, root));
    // The reader must accept the same depth as the writer, or data could be written that cannot be
    // read back.
    EXPECT_NO_THROW(BsonSerializerExtensions::FromBson<Node>(&serializer, bson));
    leaf->next = std::make_shared<Node>();
    EXPECT_THROW(JsonSerializerExtensions::ToJson(&serializer, root), NestingTooDeepError);
    EXPECT_THROW(BsonSerializerExtensions::ToBson(&serializer, root), NestingTooDeepError);
}

TEST(ZanvoSerializerStreams, FormatDetectionAndErrors) {
    ZanvoSerializer serializer;
    {
        std::istringstream json(R"({"x": 5, "label": "j"})");
        // Looking at the format must not use up input, because the same stream is read from its
        // start right after.
        EXPECT_FALSE(ZanvoSerializer::LooksLikeBson(json));
        EXPECT_EQ(SerializerExtensions::ReadObject<Inner>(&json, &serializer), (Inner{5, "j"}));
    }
    {
        // The explicit length keeps the zero bytes, where a plain literal would end at the first
        // one. This is the smallest BSON document: a four-byte length of 5 that counts itself,
        // then the closing zero.
        std::istringstream empty(std::string("\x05\x00\x00\x00\x00", 5));
        EXPECT_TRUE(ZanvoSerializer::LooksLikeBson(empty));
        EXPECT_EQ(empty.tellg(), 0);
        EXPECT_EQ(SerializerExtensions::ReadObject<Inner>(&empty, &serializer), Inner{});
    }
    {
        // Without buffering, nothing after the JSON value is consumed.
        std::istringstream json(R"({"x":1} tail)");
        serializer.serializerFormat = ZanvoSerializerFormat::Json;
        // The last argument turns buffering off, so the stream must stop right behind the closing
        // brace and leave the space before tail unread.
        SerializerExtensions::ReadObject<Inner>(&json, &serializer, false);
        std::string rest;
        std::getline(json, rest);
        EXPECT_EQ(rest, " tail");
    }
    // A value outside the enumeration, to reach the unsupported format error, whose text shows the
    // number.
    serializer.serializerFormat = static_cast<ZanvoSerializerFormat>(7);
    std::ostringstream out;
    try {
        serializer.WriteObject(Inner{}, &out);
        ADD_FAILURE();
    } catch (const NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Serializer format not supported: 7");
    }
    // The top level of a BSON document has to be a map or an object, so a list or a bare string is
    // refused.
    EXPECT_THROW(serializer.WriteBsonObject(Value(L({})), &out), SerializationError);
    EXPECT_THROW(serializer.WriteBsonObject(std::string("x"), &out), SerializationError);
    EXPECT_THROW(serializer.WriteBsonObject(Inner{}, nullptr), ArgumentNullError);
    EXPECT_THROW(serializer.ReadObject(MutRef(), nullptr), ArgumentNullError);
}

}  // namespace
