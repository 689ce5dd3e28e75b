/*
 * Pins down the JSON reader and writer in three ways: tables of exact input and output, comparison
 * with nlohmann-json on valid generated documents, and comparison with ReferenceJson on valid,
 * damaged and random input. Text goes from a generator through two readers into Value trees, which
 * SameOrder or a printed outcome compares; trees then go through two writers and the bytes are
 * compared. The random engines have fixed seeds and each draw moves them on, so adding or
 * reordering a draw changes the input made after it. JsonObject, a wrapper around a map, is
 * checked at the end.
 */
#include "common/serialization/JsonObject.h"
#include "common/serialization/ReferenceJson.h"
#include "common/serialization/ZanvoJson.h"
#include "common/serialization/ValuePrint.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace {

using namespace Zanvo::Common::Serialization;
using Zanvo::Common::JsonObject;
using Zanvo::Common::Serialization::Parsing::ZanvoJson;
using Zanvo::Common::Serialization::Testing::ReferenceJson;

Value L(std::initializer_list<Value> items) { return Value(ValueList(items)); }
Value M(std::initializer_list<std::pair<std::string, Value>> items) { return Value(ValueMap(items)); }
// The reader gives whole numbers as std::int64_t and equality also compares kinds, so an expected
// tree has to hold exactly this type.
Value I(std::int64_t v) { return Value(v); }

struct ReadCase {
    const char* name;
    std::string text;
    Value expected;
};

TEST(ZanvoJsonRead, LenientRules) {
    // An abandoned container yields none, and its parent goes on from the place where the child
    // stopped. In "[[1:2],3]" the inner array gives up at the colon, the outer one reads 2 as its
    // next item, and the first "]" closes the outer array; ",3]" is then trailing text. In the
    // same way "[{"a" 1}]" gives none for the object, then 1, then none for the stray brace.
    const ReadCase cases[] = {
        {"empty text", "", Value()},
        {"double", "1.5", Value(1.5)},
        {"integer", "15", I(15)},
        {"negative zero is an integer", "-0", I(0)},
        {"exponent without point reads as double", "1E+20", Value(1e20)},
        {"integer out of range reads as 0", "99999999999999999999", I(0)},
        {"bad double reads as 0.0", "1.2.3", Value(0.0)},
        {"bad integer reads as 0", "-abc", I(0)},
        {"doubled comma in array", "[1,,2]", L({I(1), I(2)})},
        {"members without comma", R"({"a":1 "b":2})", M({{"a", I(1)}, {"b", I(2)}})},
        {"repeated key keeps last value", R"({"a":1,"a":2})", M({{"a", I(2)}})},
        {"keys are case-sensitive by default", R"({"a":1,"A":2})", M({{"a", I(1)}, {"A", I(2)}})},
        {"unknown escape dropped", R"("x\qy")", Value("xy")},
        {"unicode escape", R"("\u00e9")", Value("\xc3\xa9")},
        {"surrogate pair", R"("\ud83d\ude00")", Value("\xf0\x9f\x98\x80")},
        {"lone surrogate", R"("\ud83dx")", Value("\xef\xbf\xbdx")},
        {"simple escapes", R"("\"\\\/\b\f\n\r\t")", Value("\"\\/\b\f\n\r\t")},
        {"unterminated string", R"("abc)", Value("abc")},
        {"backslash at the end", R"("ab\)", Value("ab")},
        {"raw UTF-8 kept", "\"\xc3\xa9\"", Value("\xc3\xa9")},
        {"unterminated array abandoned", "[1,2", Value()},
        {"unknown word abandons the array", "[1,x,2]", Value()},
        {"missing colon abandons the object", R"({"a" 1})", Value()},
        {"abandoned child leaves none, the parent reads on", R"([{"a" 1}])", L({Value(), I(1), Value()})},
        {"colon in an array abandons it", "[1:2]", Value()},
        {"colon at the end of an array", "[:", Value()},
        {"colon abandons only the inner array", "[[1:2],3]", L({Value(), I(2)})},
        {"closing brace in an array reads as none", "[}]", L({Value()})},
        {"missing value before closing brace", R"({"a":}})", M({{"a", Value()}})},
        {"words", "[true,false,null]", L({Value(true), Value(false), Value()})},
        {"unknown word", "tru", Value()},
        {"trailing text ignored", R"({"k":"v"} junk)", M({{"k", Value("v")}})},
        {"white space", " \t\r\n[ 1 ,\n 2 ] ", L({I(1), I(2)})},
    };
    // EXPECT rather than ASSERT, so that one failing case does not hide the ones after it; the
    // name and text in the message tell which case it was.
    for (const auto& c : cases) {
        EXPECT_EQ(ZanvoJson::Deserialize(c.text), c.expected) << c.name << ": " << c.text;
    }
}

TEST(ZanvoJsonRead, IgnoreCaseMergesKeysKeepingTheFirstSpelling) {
    const Value v = ZanvoJson::Deserialize(R"({"a":1,"A":2})", true);
    ASSERT_TRUE(v.IsMap());
    ASSERT_EQ(v.AsMap().size(), 1u);
    // The merged member keeps the key as first written, while its value comes from the later "A".
    EXPECT_EQ(v.AsMap().begin()->key, "a");
    EXPECT_EQ(v.AsMap().at("A"), I(2));
}

TEST(ZanvoJsonRead, KeepsMemberOrderAndFindsKeysOfLargeMaps) {
    std::string text = "{";
    // Keys run from k40 down to k1, so a map that sorted its keys would fail the order check. The
    // text has no white space, which lets the last check compare the written text with it byte for
    // byte.
    for (int i = 40; i > 0; --i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i > 1 ? "," : "}");
    const Value v = ZanvoJson::Deserialize(text, true);
    ASSERT_EQ(v.AsMap().size(), 40u);
    EXPECT_EQ(v.AsMap().begin()->key, "k40");
    EXPECT_EQ(v.AsMap().at("K7"), I(7));
    EXPECT_EQ(ZanvoJson::Serialize(v), text);
}

TEST(ZanvoJsonRead, BadUnicodeEscapeEndsTheParse) {
    // Too few digits, a digit that is not hexadecimal, and no digits at all inside an array.
    // Unlike the damage in LenientRules, these throw instead of giving a partial or empty value.
    for (const char* text : {R"("\u12")", R"("\u12g4")", R"(["\u"])"}) {
        EXPECT_THROW(ZanvoJson::Deserialize(text), FormatError) << text;
    }
}

TEST(ZanvoJsonRead, StreamReadingStopsAfterTheValue) {
    // An object and a string end with their own closing character, but a number ends only where
    // something else begins.
    for (const char* text : {R"({"a":[1,2]} rest)", "123 rest", "\"s\" rest"}) {
        std::istringstream in(text);
        const Value v = ZanvoJson::Deserialize(&in);
        EXPECT_EQ(v, ZanvoJson::Deserialize(std::string_view(text))) << text;
        std::string rest;
        std::getline(in, rest);
        // The space must still be in the stream. After "123" the reader therefore has to notice
        // the space without consuming it, or a caller reading several values in a row would lose a
        // character.
        EXPECT_EQ(rest, " rest") << text;
    }
    // The cast is needed to choose the stream overload, because a bare nullptr does not say which
    // pointer type is meant.
    EXPECT_THROW(ZanvoJson::Deserialize(static_cast<std::istream*>(nullptr)), ArgumentNullError);
}

TEST(ZanvoJsonNesting, RefusesMoreThan512LevelsWithoutExhaustingTheStack) {
    // Puts `depth` openers before a single 1 and as many closers after it. An empty `close` leaves
    // the text unterminated.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    // Exactly 512 levels is still accepted, for arrays and for objects; the loop below starts at
    // 513.
    Value ok = ZanvoJson::Deserialize(nested(512, "[", "]"));
    ASSERT_TRUE(ok.IsList());
    EXPECT_TRUE(ZanvoJson::Deserialize(nested(512, "{\"a\":", "}")).IsMap());

    // The two texts with a million openers are never closed, so the limit has to act on the way
    // down. A reader that checked depth only when a container closes would run out of stack or
    // give none.
    for (const std::string& text :
         {nested(513, "[", "]"), nested(1'000'000, "[", ""), nested(1'000'000, "{\"a\":", "")}) {
        // Written as try and catch instead of EXPECT_THROW so that the message can be checked as
        // well.
        try {
            ZanvoJson::Deserialize(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 20);
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "Nesting is deeper than 512 levels.");
        }
        // The stream overload must apply the same limit, and gets its own stream over the same
        // text.
        std::istringstream in(text);
        EXPECT_THROW(ZanvoJson::Deserialize(&in), FormatError);
    }
}

TEST(ZanvoJsonNesting, DeepTreesAreDestroyedAndRefusedByTheWriter) {
    // Deep enough that recursive destruction or writing would run out of stack.
    Value root;
    // Always points at the innermost value. Each round replaces it with a one-item list and steps
    // into that item, so the building itself needs no recursion.
    Value* leaf = &root;
    for (int i = 0; i < 200'000; ++i) {
        *leaf = Value(ValueList(1));
        leaf = &leaf->AsList()[0];
    }
    // The writer must refuse the tree by its depth before its own calls use up the stack.
    EXPECT_THROW(ZanvoJson::Serialize(root), FormatError);
    root = Value();  // releases all levels

    Value ok;
    leaf = &ok;
    // Writer and reader share the limit: 512 nested maps around a none value can be written and
    // read back, so text the writer accepts at the limit is not refused by the reader.
    for (int i = 0; i < 512; ++i) {
        *leaf = Value(ValueMap{{"a", Value()}});
        leaf = &leaf->AsMap()["a"];
    }
    EXPECT_EQ(ZanvoJson::Deserialize(ZanvoJson::Serialize(ok)), ok);
}

struct WriteCase {
    const char* name;
    Value value;
    bool indent;
    std::string expected;
};

TEST(ZanvoJsonWrite, ExactText) {
    // An exponent has a sign and at least two digits, as in 1E-05 and 1E+07, and a whole double
    // loses its point, so 1.0 is written as 1 and reads back as an integer. A date-time has seven
    // decimals: the last argument 5 gives .0000005. Four bytes in Base64 make one full group and
    // one byte over, hence the two padding signs.
    const WriteCase cases[] = {
        {"non-ASCII escaped", Value("\xc3\xa9"), false, R"("\u00e9")"},
        {"tab", Value("\t"), false, R"("\t")"},
        {"vertical tab", Value("\v"), false, R"("\u000b")"},
        {"slash and quotes", Value("/\"\\"), false, R"("/\"\\")"},
        {"astral code point as two units", Value("\xf0\x9f\x98\x80"), false, R"("\ud83d\ude00")"},
        {"DEL escaped", Value("\x7f"), false, R"("\u007f")"},
        {"empty map", Value(ValueMap()), false, "{}"},
        {"empty map indented", Value(ValueMap()), true, "{}"},
        {"empty list", Value(ValueList()), false, "[]"},
        {"empty list indented", Value(ValueList()), true, "[]"},
        {"one member indented", M({{"a", I(1)}}), true, "{\n  \"a\": 1\n}"},
        {"nested indented", L({I(1), M({{"b", L({})}})}), true, "[\n  1,\n  {\n    \"b\": []\n  }\n]"},
        {"no white space without indent", M({{"a", L({I(1), Value(true), Value()})}}), false, R"({"a":[1,true,null]})"},
        {"double", Value(1.5), false, "1.5"},
        {"integral double", Value(1.0), false, "1"},
        {"large double", Value(1e20), false, "1E+20"},
        {"small double", Value(1e-5), false, "1E-05"},
        {"fixed small double", Value(0.0001), false, "0.0001"},
        {"shortest round trip", Value(0.1), false, "0.1"},
        {"negative", Value(-2.5e-300), false, "-2.5E-300"},
        {"float", Value(1.1f), false, "1.1"},
        {"float exponent", Value(1e7f), false, "1E+07"},
        {"char", Value(u'A'), false, R"("A")"},
        {"int32", Value(std::int32_t(-7)), false, "-7"},
        {"uint64", Value(std::uint64_t(18446744073709551615ull)), false, "18446744073709551615"},
        {"bytes as Base64", Value(Bytes{1, 2, 3, 4}), false, R"("AQIDBA==")"},
        {"date-time", Value(DateTime::FromParts(2020, 5, 1, 10, 20, 30, 5)), false, R"("2020-05-01T10:20:30.0000005Z")"},
        {"decimal keeps its scale", Value(*Decimal::TryParse("-12.50")), false, "-12.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZanvoJson::Serialize(c.value, nullptr, c.indent), c.expected) << c.name;
    }
    // The stream overload must give the same compact text as the string one when no indent is
    // asked for.
    std::ostringstream out;
    ZanvoJson::Serialize(M({{"a", I(1)}}), &out);
    EXPECT_EQ(out.str(), R"({"a":1})");
    EXPECT_THROW(ZanvoJson::Serialize(Value(), static_cast<std::ostream*>(nullptr)), ArgumentNullError);
}

// ---------------------------------------------------------------------------------------------
// Differential check: generated valid documents read the same as nlohmann-json reads them.

class DocumentGenerator {
public:
    // The engine's numbers for a seed are fixed by the standard but the distributions' are not, so
    // another standard library may generate other documents from the same seed.
    explicit DocumentGenerator(unsigned seed) : rng_(seed) {}

    std::string Document() {
        std::string out;
        Generate(out, 0);
        return out;
    }

private:
    // Gives 0 to n - 1. The value of n must be at least 1, or the distribution's range is invalid.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void Space(std::string& out) {
        static const char* spaces[] = {"", "", "", " ", "\n  ", "\t", "\r\n"};
        // The number must equal the length of the table. Three of the seven entries are empty, so
        // about four gaps in seven get white space.
        out += spaces[Pick(7)];
    }

    void String(std::string& out) {
        // The pieces are JSON source, with escapes already written out. Both halves of the
        // surrogate pair sit in one piece, so a random pick cannot split them and make the
        // document invalid.
        static const char* pieces[] = {"a", "Z", "key", " ", "\\\"", "\\\\", "\\/", "\\n", "\\t", "\\b", "\\f", "\\r",
                                       "\\u00e9", "\\u20AC", "\\ud83d\\ude00", "\xc3\xa9", "\xe2\x82\xac", "0", "_"};
        out.push_back('"');
        const int n = Pick(8);
        // The 19 must follow the length of `pieces`: a larger number reads past the table, and a
        // smaller one leaves the last pieces unused.
        for (int i = 0; i < n; ++i) out += pieces[Pick(19)];
        out.push_back('"');
    }

    void Number(std::string& out) {
        if (Pick(2) == 0) {
            std::int64_t v;
            switch (Pick(3)) {
                // Small numbers from -1000 to 999; the other cases draw from the whole 64-bit
                // range or take one of its two ends.
                case 0: v = Pick(2000) - 1000; break;
                case 1: v = std::uniform_int_distribution<std::int64_t>(INT64_MIN, INT64_MAX)(rng_); break;
                default: v = Pick(2) ? INT64_MAX : INT64_MIN; break;
            }
            out += std::to_string(v);
        } else {
            // Always with a point, sometimes with an exponent.
            if (Pick(3) == 0) out.push_back('-');
            // std::to_string gives no leading zeros, which JSON forbids in front of the point.
            out += std::to_string(Pick(100000));
            out.push_back('.');
            const int digits = 1 + Pick(17);
            for (int i = 0; i < digits; ++i) out.push_back(static_cast<char>('0' + Pick(10)));
            if (Pick(3) == 0) {
                out += Pick(2) ? "e" : "E-";
                // With at most 99999 before the point and an exponent of at most 299, a number
                // stays below 1E+304 and so within the range of a double. An overflowing number
                // would make nlohmann-json throw instead of giving a tree to compare.
                out += std::to_string(Pick(300));
            }
        }
    }

    void Generate(std::string& out, int depth) {
        // The last two kinds are the containers. Below depth 6 only the five scalar choices
        // remain, which ends the recursion after at most seven nested containers, far under the
        // reader's limit.
        const int kind = depth > 6 ? Pick(5) : Pick(7);
        Space(out);
        switch (kind) {
            case 0: String(out); break;
            case 1:
            case 2: Number(out); break;
            case 3: out += Pick(2) ? "true" : "false"; break;
            case 4: out += "null"; break;
            case 5: {
                out.push_back('[');
                const int n = Pick(6);
                for (int i = 0; i < n; ++i) {
                    // A comma goes before each item but the first, so there is no trailing comma,
                    // which strict JSON refuses.
                    if (i) out.push_back(',');
                    Generate(out, depth + 1);
                }
                Space(out);
                out.push_back(']');
                break;
            }
            default: {
                out.push_back('{');
                const int n = Pick(6);
                for (int i = 0; i < n; ++i) {
                    if (i) out.push_back(',');
                    Space(out);
                    // The index makes a name unique within its object, for example m0_17 and
                    // m1_17. Without it a repeated name could test how two parsers treat
                    // duplicates instead of whether they read valid text alike.
                    out += "\"m" + std::to_string(i) + "_" + std::to_string(Pick(1000)) + "\"";
                    Space(out);
                    out.push_back(':');
                    Generate(out, depth + 1);
                }
                Space(out);
                out.push_back('}');
                break;
            }
        }
        Space(out);
    }

    // Shared by all the helpers and kept between calls, so one generator gives a new document each
    // time.
    std::mt19937 rng_;
};

// Takes ordered_json because the plain json type sorts its members, which would make SameOrder
// fail on member order.
Value FromNlohmann(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Value();
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(j.get<std::int64_t>());
        // The parser stores whole numbers without a minus sign as unsigned. They are brought back
        // to the signed type that our reader uses; the generated ones are at most INT64_MAX, so
        // the cast keeps their value.
        case nlohmann::json::value_t::number_unsigned: return Value(static_cast<std::int64_t>(j.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            ValueList list;
            for (const auto& e : j) list.push_back(FromNlohmann(e));
            return Value(std::move(list));
        }
        case nlohmann::json::value_t::object: {
            ValueMap map;
            for (const auto& [k, v] : j.items()) map.Set(k, FromNlohmann(v));
            return Value(std::move(map));
        }
        // A kind not listed above becomes a marker string, so the comparison fails visibly instead
        // of the value passing as none.
        default: return Value("unexpected");
    }
}

// Member order matters too: the reader keeps it. `integralDoubles` lets a double that was written
// without a point (as 1 for 1.0) come back as an integer.
bool SameOrder(const Value& a, const Value& b, bool integralDoubles = false) {
    // Works in one direction: `a` must be the tree read back and `b` the one that was written. A
    // double 5.0 is written as 5, comes back as the integer 5, and is accepted because double(5)
    // equals 5.0.
    if (integralDoubles && a.Is<std::int64_t>() && b.Is<double>()) return double(a.As<std::int64_t>()) == b.As<double>();
    // Must follow the integer and double exception, which this check would otherwise reject. After
    // it, testing only the kind of `a` is enough.
    if (a.kind() != b.kind()) return false;
    if (a.IsList()) {
        if (a.AsList().size() != b.AsList().size()) return false;
        for (std::size_t i = 0; i < a.AsList().size(); ++i) {
            if (!SameOrder(a.AsList()[i], b.AsList()[i], integralDoubles)) return false;
        }
        return true;
    }
    if (a.IsMap()) {
        // Equal sizes are needed before the loop, since it tests only `ia` against its end.
        if (a.AsMap().size() != b.AsMap().size()) return false;
        for (auto ia = a.AsMap().begin(), ib = b.AsMap().begin(); ia != a.AsMap().end(); ++ia, ++ib) {
            if (ia->key != ib->key || !SameOrder(ia->value, ib->value, integralDoubles)) return false;
        }
        return true;
    }
    return a == b;
}

TEST(ZanvoJsonDifferential, SameTreeAsNlohmannForValidDocuments) {
    DocumentGenerator gen(20261223);
    for (int i = 0; i < 1500; ++i) {
        const std::string text = gen.Document();
        // An invalid document would throw here, so this also confirms that the generator writes
        // strict JSON.
        const Value expected = FromNlohmann(nlohmann::ordered_json::parse(text));
        const Value ours = ZanvoJson::Deserialize(text);
        ASSERT_TRUE(SameOrder(ours, expected)) << text;
        // What we write, nlohmann reads back as the same tree, with and without indentation.
        for (bool indent : {false, true}) {
            const std::string written = ZanvoJson::Serialize(ours, nullptr, indent);
            const Value reread = FromNlohmann(nlohmann::ordered_json::parse(written));
            // The tree read back comes first and the flag is set, because whole doubles lost their
            // point in the writing.
            ASSERT_TRUE(SameOrder(reread, ours, true)) << text << "\nwritten: " << written;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Differential check against the former reader and writer: every text reads to the same tree (or
// the same error) and every tree writes to the same bytes.

// What a read gives: the tree written out exactly (kinds and member order show), or the error.
std::string ReadOutcome(const std::function<Value()>& read) {
    // The nesting handler has to come first: an error about depth can also be caught as a
    // FormatError, as the nesting tests do, and the other order would label both alike.
    try {
        const Value v = read();
        // The kind number separates roots that look the same as text, such as the integer 1 and
        // the double 1.0, both written as 1. The suffix covers only the root; ExpectReadAsBefore
        // compares nested kinds with SameOrder.
        return ReferenceJson::Serialize(v) + (v.IsNone() ? "" : " kind " + std::to_string(int(v.kind())));
    } catch (const NestingTooDeepError& e) {
        return std::string("nesting: ") + e.what();
    } catch (const FormatError& e) {
        return std::string("format: ") + e.what();
    }
}

void ExpectReadAsBefore(const std::string& text, bool ignoreCase = false) {
    const std::string before = ReadOutcome([&] { return ReferenceJson::Parse(text, ignoreCase); });
    const std::string now = ReadOutcome([&] { return ZanvoJson::Deserialize(text, ignoreCase); });
    // A failed ASSERT leaves only this helper, so the loop in the calling test goes on with its
    // next text.
    ASSERT_EQ(now, before) << "text: " << text.substr(0, 300);
    std::istringstream in(text);
    const std::string streamed = ReadOutcome([&] { return ZanvoJson::Deserialize(&in, ignoreCase); });
    // Each reader needs a stream of its own, because the first one consumes what it reads.
    std::istringstream inBefore(text);
    ASSERT_EQ(streamed, ReadOutcome([&] { return ReferenceJson::Parse(inBefore, ignoreCase); })) << text.substr(0, 300);
    // Only an error outcome can start with these words: a written tree starts with a quote,
    // bracket, digit, sign or a word such as null, true or false. The trees are then read again,
    // since the outcomes hold just text.
    if (now.rfind("nesting", 0) != 0 && now.rfind("format", 0) != 0) {
        const Value tree = ZanvoJson::Deserialize(text, ignoreCase);
        ASSERT_TRUE(SameOrder(tree, ReferenceJson::Parse(text, ignoreCase))) << text.substr(0, 300);
    }
}

void ExpectWrittenAsBefore(const Value& tree) {
    for (bool indent : {false, true}) {
        ASSERT_EQ(ZanvoJson::Serialize(tree, nullptr, indent), ReferenceJson::Serialize(tree, indent));
    }
}

// The three shapes the reader is tuned for: a pretty-printed scene, a float-heavy array and a
// string-heavy array with escapes, surrogate pairs and raw UTF-8.
Value SceneTree(std::mt19937& rng, int objects) {
    std::uniform_real_distribution<double> coord(-500.0, 500.0);
    std::uniform_int_distribution<int> pick(0, 9);
    ValueList list;
    for (int i = 0; i < objects; ++i) {
        // About three numbers in ten are exactly 1.0, which is written as 1, so the scene mixes
        // integer and decimal forms inside one vector.
        auto vec = [&](int n) {
            ValueList v;
            for (int k = 0; k < n; ++k) v.emplace_back(pick(rng) < 3 ? 1.0 : coord(rng));
            return Value(std::move(v));
        };
        ValueList components;
        for (int c = 0; c < 2; ++c) {
            components.push_back(M({{"type", Value(pick(rng) < 5 ? "MeshRenderer" : "StarBehaviour")},
                                    {"fields", M({{"strength", Value(coord(rng))},
                                                  {"count", I(pick(rng) * 17)},
                                                  {"mesh", Value("Meshes/Level/piece_" + std::to_string(pick(rng)))},
                                                  {"target", M({{"ref", Value("object_" + std::to_string(i))}})},
                                                  {"empty", L({})}})}}));
        }
        // Braced lists are evaluated from left to right, so the draws inside this one happen in a
        // fixed order.
        list.push_back(M({{"name", Value("group_" + std::to_string(i))},
                          {"active", Value(pick(rng) != 0)},
                          {"layer", I(pick(rng))},
                          {"parent", Value()},
                          {"transform", M({{"position", vec(3)}, {"rotation", vec(4)}, {"scale", vec(3)}})},
                          {"components", Value(std::move(components))}}));
    }
    return M({{"name", Value("level_1")}, {"objects", Value(std::move(list))}});
}

double RandomDouble(std::mt19937_64& rng) {
    switch (rng() % 4) {
        case 0: {
            // Random bits spread over all exponents, tiny and huge ones included. Infinity and NaN
            // are swapped for 0.5 because JSON has no number form for them.
            const std::uint64_t bits = rng();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return std::isfinite(d) ? d : 0.5;
        }
        case 1: return std::uniform_real_distribution<double>(-1000, 1000)(rng);
        // A whole number from 0 to 999 scaled by a power of two from -60 to 59.
        case 2: return std::ldexp(double(rng() % 1000), int(rng() % 120) - 60);
        // Multiples of an eighth from -125 to 124.875, which have short exact decimals. The cast
        // to signed comes before the subtraction, since an unsigned 3 - 1000 would wrap round to a
        // huge number.
        default: return double(std::int64_t(rng() % 2000) - 1000) / 8;
    }
}

std::string FloatText(std::mt19937_64& rng, int rows) {
    ValueList list;
    for (int r = 0; r < rows; ++r) {
        ValueList row;
        for (int k = 0; k < 8; ++k) row.emplace_back(RandomDouble(rng));
        list.emplace_back(std::move(row));
    }
    std::string text = ReferenceJson::Serialize(Value(std::move(list)));
    // Also the forms other writers use: lower-case exponents, a plus sign, leading zeros.
    static const char* extra[] = {"1e5", "1.5e+3", "-2.25e-7", "0.000123", "1.", "00012.5", "-0.0", "0e0",
                                  "123456789012345678901234.5", "0.1e1", "1E+0005", "4.9e-324", "1e-400",
                                  "1e400", "1.7976931348623157e308", "1.7976931348623159e308", "9007199254740993.0",
                                  "9223372036854775807", "-9223372036854775808", "9223372036854775808", "-0",
                                  "123456789012345678", "1234567890123456789", "0.30000000000000004", "2.5e-324",
                                  // 18 and 19 digits at the edges of the normal range and halfway between neighbours
                                  "2.2250738585072014e-308", "2.2250738585072011e-308", "1.797693134862315708e308",
                                  "1.797693134862315808e308", "4.940656458412465442e-324", "9007199254740993.000",
                                  "9.007199254740992500e15", "-8.988465674311579539e307", "1.000000000000000111",
                                  "7.2057594037927933e16", "123456789012345678.9e-290", "0.9999999999999999999"};
    // Takes off the closing bracket so that the extra numbers can join the outer array; the return
    // puts it back. With no rows the text would begin with "[,".
    text.pop_back();
    for (const char* e : extra) text += std::string(",") + e;
    return text + "]";
}

std::string StringText(std::mt19937& rng, int records) {
    // Lone surrogates, raw control characters and broken UTF-8 are included on purpose. Strict
    // parsers may refuse such text, so it is compared with ReferenceJson and not with
    // nlohmann-json.
    static const char* pieces[] = {"the ", "Volisk ", "flies", "\\n", "\\t", "\\\"", "\\\\", "\\/", "\\b", "\\f",
                                   "\\r", "\\u00e9", "\\u20AC", "\\ud83d\\ude00", "\\ud83d", "\\ude00x",
                                   "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x7f", "\x01", "\xff", "\xc3",
                                   "a long piece of plain text that needs the heap "};
    constexpr int PIECES = sizeof pieces / sizeof *pieces;
    auto text = [&](int n) {
        std::string s = "\"";
        for (int i = 0; i < n; ++i) s += pieces[rng() % PIECES];
        return s + '"';
    };
    std::string out = "[";
    for (int i = 0; i < records; ++i) {
        if (i) out.push_back(',');
        // The compiler may evaluate the text() calls joined by + in any order, so the content can
        // differ between builds, but both readers still get the same string. The last member has a
        // random key, which puts escapes and malformed bytes into keys too.
        out += "{\"id\":" + std::to_string(i) + ",\"title\":" + text(2) + ",\"body\":" + text(int(rng() % 24)) +
               ",\"tags\":[" + text(1) + "," + text(0) + "]," + text(1) + ":" + text(1) + "}";
    }
    return out + "]";
}

TEST(ZanvoJsonAgainstReference, TheThreeDocumentShapesReadAndWriteAsBefore) {
    std::mt19937 rng(5);
    std::mt19937_64 rng64(6);
    const std::string scene = ReferenceJson::Serialize(SceneTree(rng, 60), true);
    const std::string floats = FloatText(rng64, 400);
    const std::string strings = StringText(rng, 300);
    for (const std::string* text : {&scene, &floats, &strings}) {
        // Both key modes are run, since ignoreCase changes how members are looked up and merged.
        for (bool ignoreCase : {false, true}) ExpectReadAsBefore(*text, ignoreCase);
        ExpectWrittenAsBefore(ZanvoJson::Deserialize(*text));
    }
    // The generated documents of the check against nlohmann too.
    DocumentGenerator gen(77);
    for (int i = 0; i < 300; ++i) ExpectReadAsBefore(gen.Document());
}

TEST(ZanvoJsonAgainstReference, DamagedTextReadsAsBefore) {
    // Every kind of damage at every kind of place: characters dropped, doubled, replaced by
    // structure or by the start of a word, and the text cut short.
    std::mt19937 rng(9);
    std::mt19937_64 rng64(10);
    const std::string sources[] = {ReferenceJson::Serialize(SceneTree(rng, 3), true), FloatText(rng64, 4),
                                   StringText(rng, 6), DocumentGenerator(3).Document()};
    // The text pieces that matter most to a parser: structure, quotes, escapes, number signs,
    // first letters of words, a control character and the first byte of a UTF-8 sequence.
    static const char alphabet[] = "{}[],:\"\\ u0e.-+9tfnx\t\n\x01\xc3";
    for (const std::string& source : sources) {
        for (int i = 0; i < 700; ++i) {
            std::string text = source;
            const int edits = 1 + int(rng() % 4);
            // The test for empty text also guards the modulo below: cutting at position 0 leaves
            // nothing, and a further edit would then divide by zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = rng() % text.size();
                switch (rng() % 4) {
                    case 0: text.erase(at, 1 + rng() % 3); break;
                    // One is taken from sizeof to leave out the terminating zero of the literal.
                    case 1: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
                    case 2: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
                    default: text.resize(at); break;
                }
            }
            // Odd rounds ignore case, so each source meets both modes with about 350 damaged
            // texts.
            ExpectReadAsBefore(text, i % 2 == 1);
        }
    }
    // Short texts that stop or go wrong inside a token: a sign without digits, an unfinished
    // exponent, half a surrogate pair, a backslash as the last character, or a word where a key
    // belongs.
    for (const char* text : {"-", "--1", "1e", "1e+", "1.5x", "1.2.3", "-abc", "NaN", "-Infinity", "1.5E+-3", "[1e",
                             "{\"a\":1e999}", "{true:1}", "{]", "[:", "{\"a\"::1}", "\"\\u", "\"\\ud83d\\u00", "[\"\\",
                             "{\"k\"", "  ", "[1,]", "{,}", "\"abc", "[tru", "{1:2}", "[-0.0,-0,0e-5,-1e-400]"}) {
        ExpectReadAsBefore(text);
    }
}

TEST(ZanvoJsonAgainstReference, EveryKindWritesAsBefore) {
    std::mt19937_64 rng(12);
    auto randomString = [&rng] {
        std::string s;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // Mostly text, some raw and some malformed UTF-8.
            const auto r = rng() % 10;
            // Of ten draws about six give printable ASCII (32 to 126), two a control character and
            // two any byte, which is often malformed UTF-8.
            s.push_back(r < 6 ? char(32 + rng() % 95) : r < 8 ? char(rng() % 32) : char(rng() % 256));
        }
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        // Takes bits 7 to 38 for the float, so it is not simply the low half of the double. NaN
        // and infinity are kept here, unlike in RandomDouble, so their written form is compared
        // too.
        const auto bits32 = static_cast<std::uint32_t>(bits >> 7);
        std::memcpy(&f, &bits32, sizeof f);
        // One draw feeds most of the kinds. The char16_t may be half of a surrogate pair, and the
        // modulo keeps the ticks of the date-time below MAX_TICKS.
        const Value tree = L({Value(d), Value(f), Value(RandomDouble(rng)), Value(float(RandomDouble(rng))),
                              Value(std::int32_t(bits)), Value(std::int64_t(bits)), Value(bits),
                              Value(char16_t(bits & 0xFFFF)), Value(randomString()),
                              M({{randomString(), Value(randomString())}, {"b", L({Value(), Value(bits % 2 == 0)})}}),
                              Value(Bytes{std::uint8_t(bits), std::uint8_t(bits >> 8)}),
                              Value(DateTime{std::int64_t(bits % DateTime::MAX_TICKS)}),
                              Value(Decimal::FromInt64(std::int64_t(bits)))});
        ExpectWrittenAsBefore(tree);
        std::string a, b;
        // The append functions are also called directly, double and float into one string, so the
        // second call has to add to text that is already there.
        ZanvoJson::AppendDouble(a, d);
        ReferenceJson::AppendDouble(b, d);
        ZanvoJson::AppendFloat(a, f);
        ReferenceJson::AppendFloat(b, f);
        ASSERT_EQ(a, b);
    }
    for (double special : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(), 1e15, 1e14, 123456789012345.0, 0.0001, 0.00001,
                           // whole numbers at the ends of fixed notation, for floats too
                           999999999999999.0, 9999999.0, 1e7, 8388609.0, 16777217.0, -4096.0, 1e22}) {
        // Narrowing gives the float its own edge cases: 16777217 has no exact float and becomes
        // 16777216.
        ExpectWrittenAsBefore(L({Value(special), Value(float(special))}));
    }
    // Long strings are written in pieces: sequences and escapes that straddle a piece's end.
    std::string mixed;
    while (mixed.size() < 20000) mixed += "ab\xf0\x9f\x98\x80\x01\xc3\xa9\xe2\x82\xac\"\xc3";
    // The repeated pattern is 14 bytes long. Dropping one or two bytes at the front shifts it, so
    // a piece's end falls at different points within the sequences and escapes.
    ExpectWrittenAsBefore(L({Value(mixed), Value(mixed.substr(1)), Value(mixed.substr(2))}));
    std::string appended = "prefix";
    ZanvoJson::AppendQuoted(appended, std::string(5000, '\x01'));
    std::string before = "prefix";
    ReferenceJson::AppendQuoted(before, std::string(5000, '\x01'));
    EXPECT_EQ(appended, before);
}

// ---------------------------------------------------------------------------------------------

TEST(JsonObjectTest, WrapsMapsAndRefusesOtherText) {
    // The reader gives none for empty text, but the wrapper turns that into an empty map; other
    // values that are not maps are refused.
    JsonObject empty = JsonObject::Deserialize("");
    EXPECT_TRUE(empty.map().empty());
    EXPECT_THROW(JsonObject::Deserialize("[1]"), InvalidCastError);
    EXPECT_THROW(JsonObject::Deserialize("3"), InvalidCastError);

    JsonObject o = JsonObject::Deserialize(R"({"Name":"x","n":1})");
    EXPECT_TRUE(o.HasKey("Name"));
    EXPECT_FALSE(o.HasKey("name"));  // case-sensitive
    // Both objects now hold the same map, so what is set through `shared` is seen through `o`.
    JsonObject shared(o.sharedMap());
    shared.Set("when", Value(DateTime::FromParts(1970, 1, 1, 0, 0, 1)));
    // Set stores a date-time as its text, so the value read back is a string and no longer a
    // date-time.
    EXPECT_EQ(o["when"], Value("1970-01-01T00:00:01.0000000Z"));
    EXPECT_TRUE(o.Remove("n"));
    // Reading a missing key throws and does not add it, as the serialized text below confirms.
    EXPECT_THROW(o["n"], std::out_of_range);
    EXPECT_EQ(o.Serialize(), "{\n  \"Name\": \"x\",\n  \"when\": \"1970-01-01T00:00:01.0000000Z\"\n}");
    // The static form takes any value and answers false for one that is not a map, instead of
    // throwing.
    EXPECT_FALSE(JsonObject::HasKey(Value("Name"), "Name"));
    EXPECT_TRUE(JsonObject::HasKey(Value(o.map()), "Name"));
}

TEST(JsonObjectTest, CanSerialize) {
    // Bytes, a Guid and a date-time are refused although the writer has text forms for bytes and
    // date-times. The last case hides a date-time two lists deep, so the check has to look into
    // nested values.
    const std::pair<Value, bool> cases[] = {
        {Value(), true},
        {Value("s"), true},
        {Value(u'c'), true},
        {Value(3.5f), true},
        {*Decimal::TryParse("1.5"), true},
        {L({I(1), M({{"a", Value("b")}})}), true},
        {Value(Bytes{1}), false},
        {Value(Guid{}), false},
        {L({I(1), L({Value(DateTime{})})}), false},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(JsonObject::CanSerialize(value), expected) << ZanvoJson::Serialize(Value(L({})));
    }
}

}  // namespace
