/*
 * Checks that value trees can be copied, compared and freed at 100,000 levels without running out
 * of stack, and that maps keep their rules on order, key case and repeated keys. DeepChain builds
 * the deep input from the root down and Leaf walks to its end; both loop instead of recursing, so
 * a stack overflow would point to the value code.
 */
#include "common/serialization/Value.h"

#include <gtest/gtest.h>

namespace {

using namespace Zanvo::Common::Serialization;

// A chain of containers far deeper than any reader allows, built in code: lists and maps in turn,
// the map level holding a scalar beside the nested part.
Value DeepChain(int depth, std::int64_t leaf) {
    Value root;
    Value* place = &root;
    for (int i = 0; i < depth; ++i) {
        if (i % 2 == 0) {
            *place = Value(ValueList(1));
            // The pointer stays good because this list is not resized afterwards; the next round
            // assigns through it and fills the slot in place.
            place = &place->AsList()[0];
        } else {
            *place = Value(ValueMap{{"n", Value(std::int64_t(i))}, {"next", Value()}});
            place = &place->AsMap()["next"];
        }
    }
    *place = Value(leaf);
    return root;
}

const Value& Leaf(const Value& root) {
    const Value* v = &root;
    while (v->IsList() || v->IsMap()) v = v->IsList() ? &v->AsList()[0] : &v->AsMap().at("next");
    return *v;
}

TEST(ValueDeepTrees, CopyCompareAndDestroyWithoutRecursion) {
    constexpr int DEPTH = 100'000;
    const Value original = DeepChain(DEPTH, 7);

    Value copy(original);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(Leaf(copy), Value(std::int64_t(7)));

    Value assigned;
    assigned = original;
    EXPECT_TRUE(assigned == copy);

    // A difference at the very bottom, in a kind or in a map member, is found.
    EXPECT_FALSE(DeepChain(DEPTH, 8) == original);
    // Round 100,000 is even, so the longer chain has a list where the shorter one has its number:
    // the two differ in kind.
    EXPECT_FALSE(DeepChain(DEPTH, 7) == DeepChain(DEPTH + 1, 7));
    Value other(original);
    Value* v = &other;
    // Levels alternate, starting with a list at 0, so an odd number of steps ends on a map. Eleven
    // steps reach the map whose "n" is 11; an even count would make the AsMap call below meet a
    // list.
    for (int i = 0; i < 11; ++i) v = v->IsList() ? &v->AsList()[0] : &v->AsMap()["next"];
    v->AsMap().Set("extra", Value(true));
    EXPECT_FALSE(other == original);
    EXPECT_FALSE(original == other);

    // The copy is independent of the original.
    copy.AsList()[0].AsMap().Set("n", Value("changed"));
    EXPECT_FALSE(copy == original);
    EXPECT_EQ(original.AsList()[0].AsMap().at("n"), Value(std::int64_t(1)));

    copy = Value();
    assigned = Value();
}

TEST(ValueDeepTrees, ShallowCopiesAndComparisonsKeepTheirMeaning) {
    ValueMap large;
    for (int i = 0; i < 20; ++i) large.Set("k" + std::to_string(i), Value(ValueList{Value(i), Value("s")}));
    const Value tree(ValueList{Value(large), Value(1.5), Value(ValueMap(true))});
    const Value copy(tree);
    EXPECT_TRUE(copy == tree);
    EXPECT_EQ(copy.AsList()[0].AsMap().at("k13"), Value(ValueList{Value(13), Value("s")}));
    EXPECT_TRUE(copy.AsList()[2].AsMap().ignoreCase());

    // Maps compare by members whatever their order; kinds must match.
    EXPECT_TRUE(Value(ValueMap{{"a", Value(1)}, {"b", Value(2)}}) == Value(ValueMap{{"b", Value(2)}, {"a", Value(1)}}));
    EXPECT_FALSE(Value(ValueList{Value(1)}) == Value(ValueList{Value(1.0)}));
    EXPECT_FALSE(Value(ValueList{}) == Value(ValueMap{}));
    EXPECT_FALSE(Value(ValueList{Value(ValueList{})}) == Value(ValueList{Value(ValueMap{})}));
}

TEST(ValueMapAssign, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    for (int n : {3, 30}) {
        for (bool ignoreCase : {false, true}) {
            std::vector<ValueMap::Entry> entries;
            ValueMap expected(ignoreCase);
            for (int i = 0; i < n; ++i) {
                // Thirty rounds give ten spellings, k0 to k4 and K0 to K4, which ignoreCase folds
                // into five keys: K0 from round 5 then lands on k0 from round 0. Three rounds give
                // no repeats.
                std::string key = (i % 3 == 2 ? "K" : "k") + std::to_string(i % 5);
                entries.push_back({key, Value(i)});
                expected.Set(key, Value(i));
            }
            ValueMap map(ignoreCase);
            map.Assign(std::move(entries));
            ASSERT_EQ(map.size(), expected.size());
            // Only `a` is tested against its end, so the size check above is what keeps `b` in
            // range.
            for (auto a = map.begin(), b = expected.begin(); a != map.end(); ++a, ++b) {
                EXPECT_EQ(a->key, b->key);
                EXPECT_EQ(a->value, b->value);
            }
            EXPECT_EQ(map.Find(ignoreCase ? "K1" : "k1"), map.Find("k1"));
        }
    }
}

}  // namespace
